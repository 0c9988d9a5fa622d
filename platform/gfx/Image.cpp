#include "platform/gfx/Image.h"

#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace gfx
{
namespace
{

std::string searchPath;

// The largest image we accept; keeps a corrupt header from asking for gigabytes.
constexpr int MAX_SIDE = 16384;

std::string ExtensionOf(const std::string& name)
{
    size_t dot = name.find_last_of('.');
    size_t separator = name.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) {
        return std::string();
    }
    return name.substr(dot + 1);
}

std::vector<std::string> SearchFolders()
{
    std::vector<std::string> folders;
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(';', start);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        std::string folder = searchPath.substr(start, end - start);
        if (!folder.empty() || folders.empty()) {
            folders.push_back(folder);
        }
        start = end + 1;
    }
    return folders;
}

Image* ReadFrom(const std::string& path, ImageReader reader)
{
    return GetFileFunctions()->exists(path.c_str()) ? reader(path.c_str()) : nullptr;
}

} // namespace

Image::Image(int width, int height, int depth)
    : width(width), height(height), depth(depth), pixels(size_t(width) * height * (depth / 8)),
      palette(depth == 8 ? 256 : 0)
{
}

Image* Image::Create(int width, int height, int depth)
{
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        LogError("image: bad size %d x %d", width, height);
        return nullptr;
    }
    if (depth != 8 && depth != 24 && depth != 32) {
        LogError("image: unsupported depth %d", depth);
        return nullptr;
    }
    return new Image(width, height, depth);
}

Rgba Image::GetPixel(int x, int y) const
{
    const uint8_t* p = &pixels[size_t(y) * GetStride() + size_t(x) * (depth / 8)];
    switch (depth) {
    case 8:
        return palette[*p];
    case 24:
        return {p[0], p[1], p[2], 255};
    default:
        return {p[0], p[1], p[2], p[3]};
    }
}

void Image::SetPixel(int x, int y, const Rgba& colour)
{
    if (depth == 8) {
        return;
    }
    uint8_t* p = &pixels[size_t(y) * GetStride() + size_t(x) * (depth / 8)];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    if (depth == 32) {
        p[3] = colour.a;
    }
}

// Textures are read by the hundred at every level start: these walk the packed pixels once, by depth.
bool Image::HasTransparency() const
{
    if (depth == 24) {
        return false;
    }
    if (depth == 8) {
        return std::any_of(pixels.begin(), pixels.end(), [this](uint8_t index) { return palette[index].a != 255; });
    }
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 255) {
            return true;
        }
    }
    return false;
}

Image* Image::ConvertTo32() const
{
    Image* copy = new Image(width, height, 32);
    bool transparent = false;
    WriteAs32(copy->pixels.data(), nullptr, transparent);
    return copy;
}

bool Image::ApplyMask(const Image& mask)
{
    std::vector<uint8_t> masked(depth == 32 ? 0 : size_t(width) * size_t(height) * 4);
    bool transparent = false;
    if (!WriteAs32(depth == 32 ? pixels.data() : masked.data(), &mask, transparent)) {
        return false;
    }
    if (depth != 32) {
        pixels = std::move(masked);
        palette.clear();
        depth = 32;
    }
    return true;
}

// Textures by the hundred are masked and widened at every level start: each pixel's colour and alpha are
// written as one 32-bit pixel in a single pass, in a loop of its own for each depth. A mask that is the image
// itself is read at each pixel before that pixel is written.
bool Image::WriteAs32(uint8_t* to, const Image* mask, bool& transparent) const
{
    if (mask && (mask->width != width || mask->height != height)) {
        LogError("image: mask of %d x %d does not fit an image of %d x %d", mask->width, mask->height, width, height);
        return false;
    }
    static_assert(std::endian::native == std::endian::little, "a pixel's bytes in memory order: red first");
    uint8_t levels[256] = {};
    for (size_t i = 0; mask && i < mask->palette.size(); ++i) {
        const Rgba& c = mask->palette[i];
        levels[i] = uint8_t((c.r + c.g + c.b) / 3);
    }
    const uint8_t* m = mask ? mask->pixels.data() : nullptr;
    size_t maskStep = mask ? size_t(mask->depth / 8) : 0;
    uint32_t opaque = 0xFF; // every alpha ANDed: 255 only when each is
    // The pixel's alpha: the mask's intensity (a paletted mask's looked up), else the image's own.
    auto alpha = [&](size_t i, uint32_t own) {
        const uint8_t* at = m + i * maskStep;
        uint32_t a = !m ? own : maskStep == 1 ? levels[*at] : uint32_t(at[0] + at[1] + at[2]) / 3;
        opaque &= a;
        return a << 24;
    };
    auto put = [to](size_t i, uint32_t pixel) { std::memcpy(to + 4 * i, &pixel, 4); };
    size_t count = size_t(width) * size_t(height);
    const uint8_t* from = pixels.data();
    if (depth == 8) {
        uint32_t colours[256] = {};
        for (size_t i = 0; i < palette.size(); ++i) {
            const Rgba& c = palette[i];
            colours[i] = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
        }
        for (size_t i = 0; i < count; ++i) {
            uint32_t colour = colours[from[i]];
            put(i, (colour & 0xFFFFFFu) | alpha(i, colour >> 24));
        }
    } else if (depth == 24) {
        // Four bytes read at each pixel, the fourth the next pixel's, except at the last.
        for (size_t i = 0; i + 1 < count; ++i) {
            uint32_t colour;
            std::memcpy(&colour, from + 3 * i, 4);
            put(i, (colour & 0xFFFFFFu) | alpha(i, 255));
        }
        const uint8_t* last = from + 3 * (count - 1);
        put(count - 1, uint32_t(last[0]) | uint32_t(last[1]) << 8 | uint32_t(last[2]) << 16 | alpha(count - 1, 255));
    } else {
        for (size_t i = 0; i < count; ++i) {
            uint32_t colour;
            std::memcpy(&colour, from + 4 * i, 4);
            put(i, (colour & 0xFFFFFFu) | alpha(i, colour >> 24));
        }
    }
    transparent = opaque != 0xFF;
    return true;
}

bool Image::Resample(const Image& source)
{
    if (depth == 8) {
        LogError("image: cannot resample into a paletted image");
        return false;
    }
    for (int y = 0; y < height; ++y) {
        int y0 = y * source.height / height;
        int y1 = std::max(y0 + 1, (y + 1) * source.height / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * source.width / width;
            int x1 = std::max(x0 + 1, (x + 1) * source.width / width);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    Rgba p = source.GetPixel(sx, sy);
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            }
            unsigned count = unsigned((y1 - y0) * (x1 - x0));
            SetPixel(
                x, y,
                {uint8_t(sum[0] / count), uint8_t(sum[1] / count), uint8_t(sum[2] / count), uint8_t(sum[3] / count)});
        }
    }
    return true;
}

Image* Image::Read(const char* name)
{
    if (!name || !*name) {
        LogError("image: no name to read");
        return nullptr;
    }
    std::string extension = ExtensionOf(name);
    ImageReader reader = ImageFormats::FindReader(extension.c_str());
    for (const std::string& folder : SearchFolders()) {
        std::string path = folder + name;
        if (reader) {
            if (Image* image = ReadFrom(path, reader)) {
                return image;
            }
            continue;
        }
        for (int i = 0; i < ImageFormats::Count(); ++i) {
            const char* candidate = ImageFormats::GetExtension(i);
            if (Image* image = ReadFrom(path + "." + candidate, ImageFormats::FindReader(candidate))) {
                return image;
            }
        }
    }
    LogError("image <%s> not read (search path \"%s\")", name, searchPath.c_str());
    return nullptr;
}

Image* Image::ReadWithMask(const char* name, const char* maskName, std::unique_ptr<Image>& mask)
{
    std::unique_ptr<Image> image(Read(name));
    if (!image || !maskName) {
        return nullptr;
    }
    // Glows and flares are their own masks: the picture is read once.
    mask.reset(std::strcmp(name, maskName) == 0 ? nullptr : Read(maskName));
    if (!mask && std::strcmp(name, maskName) != 0) {
        LogError("image <%s>: mask <%s> not applied", name, maskName);
        return nullptr;
    }
    return image.release();
}

Image* Image::ReadMasked(const char* name, const char* maskName)
{
    std::unique_ptr<Image> mask;
    std::unique_ptr<Image> image(ReadWithMask(name, maskName, mask));
    if (!image) {
        return nullptr;
    }
    if (!image->ApplyMask(mask ? *mask : *image)) {
        LogError("image <%s>: mask <%s> not applied", name, maskName);
        return nullptr;
    }
    return image.release();
}

bool Image::Write(const char* name) const
{
    if (!name) {
        LogError("image: no name to write");
        return false;
    }
    ImageWriter writer = ImageFormats::FindWriter(ExtensionOf(name).c_str());
    if (!writer) {
        LogError("image <%s>: no writer for this format", name);
        return false;
    }
    return writer(*this, name);
}

void Image::SetSearchPath(const char* path)
{
    searchPath = path ? path : "";
}

const char* Image::GetSearchPath()
{
    return searchPath.c_str();
}

} // namespace gfx
