/*
 * Turns canvases into image files in the game directory. Each writer takes an image from the
 * canvas, owns it through a unique_ptr for the duration of AddImage, and returns that call's
 * result. WriteTexels first fills a canvas from a function and then goes through the same writers.
 */
#include "tools/databuilder/PictureFiles.h"

#include "platform/gfx/Image.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"

#include <memory>

String MaskName(const String& name)
{
    // The name must contain a dot; the last one counts, so "a.b.bmp" gives "a.b_alpha.bmp".
    size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_alpha" + name.substr(dot);
}

bool WriteOpaque(GameDirectory& directory, const String& name, const Canvas& canvas)
{
    std::unique_ptr<gfx::Image> image(canvas.ColourImage());
    return directory.AddImage(name, *image);
}

bool WriteMask(GameDirectory& directory, const String& name, const Canvas& canvas)
{
    std::unique_ptr<gfx::Image> mask(canvas.MaskImage());
    return directory.AddImage(name, *mask);
}

bool WriteMasked(GameDirectory& directory, const String& name, const Canvas& canvas)
{
    // The mask is not attempted when the picture fails.
    return WriteOpaque(directory, name, canvas) && WriteMask(directory, MaskName(name), canvas);
}

bool WriteGlow(GameDirectory& directory, const String& name, const Canvas& canvas)
{
    std::unique_ptr<gfx::Image> image(canvas.GlowImage());
    return directory.AddImage(name, *image);
}

bool WriteTexels(GameDirectory& directory, const String& name, int size, const Texel& texel, bool masked)
{
    Canvas canvas(size, size);
    // Sampling is at pixel centres: with size 4, u runs 0.125, 0.375, 0.625, 0.875 and never
    // reaches 0 or 1.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            canvas.Set(x, y, texel((x + 0.5f) / size, (y + 0.5f) / size));
    return masked ? WriteMasked(directory, name, canvas) : WriteOpaque(directory, name, canvas);
}
