#include "platform/gfx/Image.h"

#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"

#include <algorithm>
#include <array>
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

// The mean of a red, green and blue by their sum: a look-up costs less than a division at each pixel of a mask.
constexpr std::array<uint8_t, 3 * 255 + 1> MEAN_OF_SUM = [] {
    std::array<uint8_t, 3 * 255 + 1> means{};
    for (size_t sum = 0; sum < means.size(); ++sum) {
        means[sum] = uint8_t(sum / 3);
    }
    return means;
}();

// Entries past the palette's end are 0.
std::array<uint32_t, 256> PackedColours(const std::vector<Rgba>& palette)
{
    std::array<uint32_t, 256> colours{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgba& c = palette[i];
        colours[i] = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    }
    return colours;
}

std::array<uint8_t, 256> Intensities(const std::vector<Rgba>& palette)
{
    std::array<uint8_t, 256> levels{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const Rgba& c = palette[i];
        levels[i] = MEAN_OF_SUM[c.r + c.g + c.b];
    }
    return levels;
}

void Put(uint8_t* to, size_t i, uint32_t pixel)
{
    std::memcpy(to + 4 * i, &pixel, 4);
}

// Returns the alphas ANDed: 255 only when each is.
uint8_t WidenPaletted(const uint8_t* from, const std::array<uint32_t, 256>& colours, size_t count, uint8_t* to)
{
    uint32_t all = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        uint32_t colour = colours[from[i]];
        Put(to, i, colour);
        all &= colour;
    }
    return uint8_t(all >> 24);
}

// The two pixels in the low six of eight bytes, as two opaque 32-bit pixels.
uint64_t TwoPixels(uint64_t bytes)
{
    return (bytes & 0xFFFFFFu) | (bytes << 8 & 0x00FFFFFF00000000u) | 0xFF000000FF000000u;
}

// Four pixels at a time from two reads of eight bytes within their twelve; the last few byte by byte, so that
// nothing past the image is read.
void Widen24(const uint8_t* from, size_t count, uint8_t* to)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        uint64_t first;
        uint64_t second;
        std::memcpy(&first, from + 3 * i, 8);
        std::memcpy(&second, from + 3 * i + 4, 8);
        uint64_t four[2] = {TwoPixels(first), TwoPixels(second >> 16)};
        std::memcpy(to + 4 * i, four, 16);
    }
    for (; i < count; ++i) {
        const uint8_t* p = from + 3 * i;
        Put(to, i, uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | 0xFF000000u);
    }
}

// The alpha passes write each pixel's alpha over its colour and return the alphas ANDed.
uint8_t AlphasFromLevels(const uint8_t* mask, const std::array<uint8_t, 256>& levels, size_t count, uint8_t* to)
{
    uint8_t all = 0xFF;
    for (size_t i = 0; i < count; ++i) {
        uint8_t alpha = levels[mask[i]];
        to[4 * i + 3] = alpha;
        all &= alpha;
    }
    return all;
}

// `step` is the mask's bytes per pixel, 3 or 4.
uint8_t AlphasFromIntensity(const uint8_t* mask, size_t step, size_t count, uint8_t* to)
{
    uint8_t all = 0xFF;
    for (size_t i = 0; i < count; ++i, mask += step) {
        uint8_t alpha = MEAN_OF_SUM[mask[0] + mask[1] + mask[2]];
        to[4 * i + 3] = alpha;
        all &= alpha;
    }
    return all;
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

// Textures by the hundred are masked and widened at every level start: the colours are written first, then the
// mask's alphas over them, each pass a loop of its own without branches. A mask that is the image itself is read
// at each pixel before that pixel's alpha is written.
bool Image::WriteAs32(uint8_t* to, const Image* mask, bool& transparent) const
{
    if (mask && (mask->width != width || mask->height != height)) {
        LogError("image: mask of %d x %d does not fit an image of %d x %d", mask->width, mask->height, width, height);
        return false;
    }
    static_assert(std::endian::native == std::endian::little, "a pixel's bytes in memory order: red first");
    size_t count = size_t(width) * size_t(height);
    uint8_t opaque = 0xFF; // every alpha ANDed: 255 only when each is
    if (depth == 8) {
        opaque = WidenPaletted(pixels.data(), PackedColours(palette), count, to);
    } else if (depth == 24) {
        Widen24(pixels.data(), count, to);
    } else if (to != pixels.data()) {
        std::memcpy(to, pixels.data(), 4 * count);
    }
    if (mask && mask->depth == 8) {
        opaque = AlphasFromLevels(mask->pixels.data(), Intensities(mask->palette), count, to);
    } else if (mask) {
        opaque = AlphasFromIntensity(mask->pixels.data(), size_t(mask->depth / 8), count, to);
    } else if (depth == 32) {
        opaque = HasTransparency() ? 0 : 0xFF;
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
