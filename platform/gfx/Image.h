#pragma once

#include "platform/gfx/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx
{

// Pixels in memory, row 0 at the top. Depth 8 is paletted (256 entries), 24 holds red, green, blue
// and 32 red, green, blue, alpha bytes. Rows are packed (stride = width × bytes per pixel).
class Image
{
public:
    // Null (and a log line) for a size that is not positive or a depth other than 8, 24 or 32.
    static Image* Create(int width, int height, int depth);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetDepth() const { return depth; }
    int GetStride() const { return width * (depth / 8); }
    uint8_t* GetPixels() { return pixels.data(); }
    const uint8_t* GetPixels() const { return pixels.data(); }
    Rgba* GetPalette() { return palette.data(); }
    const Rgba* GetPalette() const { return palette.data(); }

    // Any depth; opaque for depths without alpha.
    Rgba GetPixel(int x, int y) const;
    // Depth 24 and 32 only (24 drops the alpha).
    void SetPixel(int x, int y, const Rgba& colour);
    bool HasTransparency() const;

    // A 32-bit copy.
    Image* ConvertTo32() const;
    // Turns the image into 32 bits whose alpha is the mask's intensity, the mean of its red, green and
    // blue. The mask must have the same size; it may be the image itself.
    bool ApplyMask(const Image& mask);
    // Writes the pixels as 32-bit ones to `to` (width x height x 4 bytes, which may be this image's own pixels
    // when it is 32-bit): the alpha is the mask's intensity when there is a mask (of the same size, or the image
    // itself), else the image's own. transparent tells whether any pixel is not opaque. False, with a log line,
    // when the mask does not fit.
    bool WriteAs32(uint8_t* to, const Image* mask, bool& transparent) const;
    // Fills this image (any size, depth 24 or 32) from the source, scaled with box filtering when
    // shrinking and nearest sampling when growing.
    bool Resample(const Image& source);

    // Reads through the image search path and the registered formats (see ImageFormats.h). A name
    // whose extension no format knows tries each registered extension in turn.
    static Image* Read(const char* name);
    // Read, then ApplyMask with the second image.
    static Image* ReadMasked(const char* name, const char* maskName);
    // Reads the picture and its mask, left null when the names are the same (the picture is its own mask);
    // null when either cannot be read.
    static Image* ReadWithMask(const char* name, const char* maskName, std::unique_ptr<Image>& mask);
    // Writes by the name's extension through its format's writer.
    bool Write(const char* name) const;

    // Folders (each ending in a separator, or empty) separated by ';', tried in order.
    static void SetSearchPath(const char* path);
    static const char* GetSearchPath();

private:
    Image(int width, int height, int depth);

    int width;
    int height;
    int depth;
    std::vector<uint8_t> pixels;
    std::vector<Rgba> palette;
};

} // namespace gfx
