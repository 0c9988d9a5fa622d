#pragma once

#include "platform/gfx/Vector.h"

namespace gfx
{

class Image;

enum class RasterType { Normal = 0, ZBuffer = 1, Camera = 2, Texture = 4, CameraTexture = 5 };
enum class RasterFormat { Default = 0, Rgb565 = 1, Rgb888 = 2, Rgba8888 = 3 };

// A block of pixels on the device: a colour raster (camera frame buffer, texture) or a depth raster
// (24-bit). Colour rasters keep row 0 at the top, like images. A sub-raster is a rectangle of its
// parent's pixels; the parent must outlive it.
class Raster
{
public:
    // Null (and a log line) for a size that is not positive or when the device is not open. The depth
    // is recorded as asked; colour rasters always hold 8-bit red, green, blue and alpha.
    static Raster* Create(int width, int height, int depth, RasterType type,
                          RasterFormat format = RasterFormat::Default);
    // A texture raster of the image's size holding its pixels, uploaded once, with the mask's intensity as
    // their alpha when there is a mask (see Image::WriteAs32); null (and a log line) when the device is not
    // open, refuses the size or the mask does not fit.
    static Raster* CreateTexture(const Image& image, bool mipmaps, const Image* mask = nullptr);
    // The rectangle is clipped to the parent; null when nothing is left.
    static Raster* CreateSub(Raster* parent, const PixelRect& rect);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetDepth() const { return depth; }
    RasterType GetType() const { return type; }
    RasterFormat GetFormat() const { return format; }
    Raster* GetParent() const { return parent; }
    // Whether the pixels carry transparency (blending follows it).
    bool HasAlpha() const { return alpha; }

    // Reallocates a top-level raster at the new size in place; its old pixels are lost.
    bool Resize(int newWidth, int newHeight);
    // Uploads an image of exactly the raster's size.
    bool SetFromImage(const Image& image);
    // A 32-bit image of the raster's pixels, row 0 at the top; null for depth rasters.
    Image* ReadImage() const;

    // Raster-to-raster drawing: a context raster receives scaled copies of other rasters.
    static bool PushContext(Raster* target);
    static bool PopContext();
    static bool RenderScaled(const Raster* source, const PixelRect& rect);

    // Used inside the kit.
    const Raster& GetRoot() const { return parent ? *parent : *this; }
    PixelRect GetRect() const { return {x, y, width, height}; }
    // The device objects for work other than a draw (a clear, a read, a copy, new pixels): every draw held back is
    // made first (Renderer::FlushHeldDraws), so that the work meets the frame as drawn.
    unsigned GetTexture() const;
    // The framebuffer object that draws into this colour raster (made on first use).
    unsigned GetFramebuffer() const;
    // The same for the renderer's own draws, which leave what is held as it is.
    unsigned GetTextureToDraw() const { return GetRoot().texture; }
    unsigned GetFramebufferToDraw() const;
    unsigned GetRenderbuffer() const { return GetRoot().renderbuffer; }
    bool HasMipmaps() const { return GetRoot().mipmaps; }

private:
    Raster() = default;
    bool Allocate();
    bool Upload(const Image& image, const Image* mask, bool allocate);

    RasterType type = RasterType::Normal;
    RasterFormat format = RasterFormat::Default;
    int width = 0;
    int height = 0;
    int depth = 0;
    int x = 0;
    int y = 0;
    Raster* parent = nullptr;
    bool alpha = false;
    bool mipmaps = false;
    unsigned texture = 0;
    unsigned renderbuffer = 0;
    mutable unsigned framebuffer = 0;
};

} // namespace gfx
