// The objects browser's icons, loose files it reads from the disk: 00 a folder, 01 an object, 16 the
// overlay of objects made at run time. The numbers between only carry the list on to 16.
#include "platform/gfx/Image.h"
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"

#include <functional>
#include <memory>

namespace
{

constexpr int ICON_SIZE = 20;
constexpr int ICON_COUNT = 17;
const gfx::Rgba BACKGROUND{0, 255, 0, 255};

using Shape = std::function<bool(int x, int y, gfx::Rgba& colour)>;

bool Folder(int x, int y, gfx::Rgba& colour)
{
    bool tab = y >= 4 && y < 7 && x >= 2 && x < 9;
    bool body = y >= 6 && y < 17 && x >= 2 && x < 18;
    colour = gfx::Rgba{230, 190, 60, 255};
    return tab || body;
}

bool Cube(int x, int y, gfx::Rgba& colour)
{
    colour = (x == 4 || x == 15 || y == 4 || y == 15) ? gfx::Rgba{20, 40, 110, 255} : gfx::Rgba{70, 120, 220, 255};
    return x >= 4 && x < 16 && y >= 4 && y < 16;
}

bool Dot(int x, int y, gfx::Rgba& colour)
{
    colour = gfx::Rgba{140, 140, 140, 255};
    return x >= 8 && x < 12 && y >= 8 && y < 12;
}

// A small red badge in the lower right corner, over the object's icon.
bool Badge(int x, int y, gfx::Rgba& colour)
{
    colour = gfx::Rgba{220, 30, 30, 255};
    return x >= 12 && x < 19 && y >= 12 && y < 19;
}

std::unique_ptr<gfx::Image> Icon(const Shape& shape)
{
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(ICON_SIZE, ICON_SIZE, 24));
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            gfx::Rgba colour = BACKGROUND;
            if (!shape(x, y, colour))
                colour = BACKGROUND;
            image->SetPixel(x, y, colour);
        }
    }
    return image;
}

} // namespace

bool BuildEditorIcons(GameDirectory& directory)
{
    bool ok = true;
    for (int number = 0; number < ICON_COUNT; ++number) {
        Shape shape = number == 0    ? Shape(Folder)
                      : number == 1  ? Shape(Cube)
                      : number == 16 ? Shape(Badge)
                                     : Shape(Dot);
        ok = directory.WriteLooseImage(FormatString("data\\icons\\icon%02d.bmp", number), *Icon(shape)) && ok;
    }
    return ok;
}
