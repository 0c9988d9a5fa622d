// The "bmp" format: uncompressed 8-bit paletted, 24-bit and 32-bit images in either row order.
#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Stream.h"

#include <algorithm>
#include <memory>

namespace gfx
{
namespace
{

constexpr size_t FILE_HEADER_SIZE = 14;
constexpr size_t INFO_HEADER_SIZE = 40;
constexpr uint32_t COMPRESSION_NONE = 0;
constexpr uint32_t COMPRESSION_BITFIELDS = 3;
constexpr size_t HEADER_READ_SIZE = 4096; // every header there is, with its bit masks
constexpr size_t PALETTE_SIZE = 256 * 4;

// Little-endian whatever the host's byte order. The caller makes sure that all four bytes are
// there.
uint32_t GetU32(const std::vector<unsigned char>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t GetU16(const std::vector<unsigned char>& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

void PutU32(std::vector<unsigned char>& b, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(uint8_t(value >> (8 * i)));
    }
}

void PutU16(std::vector<unsigned char>& b, uint16_t value)
{
    b.push_back(uint8_t(value));
    b.push_back(uint8_t(value >> 8));
}

// One channel of a 32-bit pixel through its bit mask, scaled to 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // A channel without a mask reads as full, which makes a missing alpha opaque. It also keeps
    // zero from the bit count below, whose result is undefined for it.
    if (mask == 0) {
        return 255;
    }
    int shift = __builtin_ctz(mask);
    uint32_t maximum = mask >> shift;
    // The field's own maximum maps to 255: with mask 0x7c00 the shift is 10 and the maximum 31, so
    // a field of 16 gives 16 * 255 / 31 = 131.
    return uint8_t(((pixel & mask) >> shift) * 255 / maximum);
}

// What ReadLayout has checked and ReadRows relies on: a positive size, a supported depth and rows
// that lie within the file. The masks are in the order red, green, blue, alpha, and the defaults
// fit pixels stored as blue, green, red, alpha bytes.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    size_t pixelOffset = 0;
    size_t stride = 0;
    uint32_t masks[4] = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    bool alphaMasked = false;
};

// The header fields come from the first bytes of the file; the sizes they declare are checked against the
// whole file's size before the rest is read.
bool ReadLayout(const std::vector<unsigned char>& bytes, size_t fileSize, const char* name, Layout& layout)
{
    // The two headers take 54 bytes, so every fixed offset read from them, here and in
    // ReadPalette, is in range after this check.
    if (bytes.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE || bytes[0] != 'B' || bytes[1] != 'M') {
        LogError("bmp <%s>: not a bitmap or truncated header", name);
        return false;
    }
    uint32_t headerSize = GetU32(bytes, 14);
    int32_t width = int32_t(GetU32(bytes, 18));
    int32_t height = int32_t(GetU32(bytes, 22));
    layout.bits = GetU16(bytes, 28);
    uint32_t compression = GetU32(bytes, 30);
    layout.pixelOffset = GetU32(bytes, 10);
    if (headerSize < INFO_HEADER_SIZE || FILE_HEADER_SIZE + headerSize > bytes.size()) {
        LogError("bmp <%s>: unsupported header of %u bytes", name, headerSize);
        return false;
    }
    // The sign of the height gives the row order, so a negative one is valid. INT32_MIN is refused
    // because it cannot be negated below.
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        LogError("bmp <%s>: bad size %d x %d", name, width, height);
        return false;
    }
    bool bitfields = compression == COMPRESSION_BITFIELDS && layout.bits == 32;
    if ((layout.bits != 8 && layout.bits != 24 && layout.bits != 32) ||
        (compression != COMPRESSION_NONE && !bitfields)) {
        LogError("bmp <%s>: unsupported format (%d bits, compression %u)", name, layout.bits, compression);
        return false;
    }
    if (bitfields) {
        // The masks follow a 40-byte header; larger headers hold them (and alpha) in place.
        if (FILE_HEADER_SIZE + INFO_HEADER_SIZE + 12 > bytes.size()) {
            LogError("bmp <%s>: truncated bit masks", name);
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            // The three masks lie at bytes 54, 58 and 62.
            layout.masks[i] = GetU32(bytes, FILE_HEADER_SIZE + INFO_HEADER_SIZE + 4 * i);
        }
        // The alpha mask takes bytes 52 to 55 of the info header, so only a header of 56 bytes or
        // more holds it; the header size check above has already put those bytes in range. Without
        // it the mask is 0 and every pixel reads as opaque.
        layout.masks[3] = headerSize >= 56 ? GetU32(bytes, FILE_HEADER_SIZE + 52) : 0;
        layout.alphaMasked = layout.masks[3] != 0;
    }
    layout.width = width;
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of
    // 16. The width is at least 1, so the stride is never 0 in the division below.
    layout.stride = (size_t(width) * layout.bits / 8 + 3) & ~size_t(3);
    // Counting the whole rows that fit, instead of multiplying stride by height, cannot overflow.
    // The offset is tested first so that the subtraction cannot wrap.
    if (layout.pixelOffset > fileSize || (fileSize - layout.pixelOffset) / layout.stride < size_t(layout.height)) {
        LogError("bmp <%s>: pixel data truncated", name);
        return false;
    }
    return true;
}

bool ReadPalette(const std::vector<unsigned char>& bytes, const char* name, Image& image)
{
    uint32_t headerSize = GetU32(bytes, 14);
    uint32_t used = GetU32(bytes, 46);
    // A count of 0 means a full palette; one above 256 is treated the same way.
    if (used == 0 || used > 256) {
        used = 256;
    }
    size_t start = FILE_HEADER_SIZE + headerSize;
    if (start + used * 4 > bytes.size()) {
        LogError("bmp <%s>: palette truncated", name);
        return false;
    }
    for (uint32_t i = 0; i < used; ++i) {
        const unsigned char* entry = &bytes[start + i * 4];
        // Entries are stored blue, green, red and a fourth byte, which is ignored: every palette
        // colour is opaque.
        image.GetPalette()[i] = {entry[2], entry[1], entry[0], 255};
    }
    return true;
}

void ReadRows(const std::vector<unsigned char>& bytes, const Layout& layout, Image& image)
{
    bool anyAlpha = false;
    for (int row = 0; row < layout.height; ++row) {
        const unsigned char* source = &bytes[layout.pixelOffset + size_t(row) * layout.stride];
        // Bottom-up files store the last row first: with a height of 3, stored row 0 goes to y =
        // 2.
        int y = layout.topDown ? row : layout.height - 1 - row;
        uint8_t* target = image.GetPixels() + size_t(y) * image.GetStride();
        for (int x = 0; x < layout.width; ++x) {
            if (layout.bits == 8) {
                target[x] = source[x];
            } else if (layout.bits == 24) {
                // Stored blue, green, red.
                const unsigned char* p = source + 3 * x;
                target[3 * x] = p[2];
                target[3 * x + 1] = p[1];
                target[3 * x + 2] = p[0];
            } else {
                uint32_t p = uint32_t(source[4 * x]) | uint32_t(source[4 * x + 1]) << 8 |
                             uint32_t(source[4 * x + 2]) << 16 | uint32_t(source[4 * x + 3]) << 24;
                Rgba colour = {Channel(p, layout.masks[0]), Channel(p, layout.masks[1]), Channel(p, layout.masks[2]),
                               Channel(p, layout.masks[3])};
                // Remembers whether the file's alpha says anything at all, which decides the pass
                // after the loop.
                anyAlpha = anyAlpha || colour.a != 0;
                image.SetPixel(x, y, colour);
            }
        }
    }
    // Many writers leave the fourth byte of an uncompressed 32-bit bitmap at zero: read that as opaque.
    if (layout.bits == 32 && !layout.alphaMasked && !anyAlpha) {
        for (int y = 0; y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x) {
                image.GetPixels()[size_t(y) * image.GetStride() + size_t(x) * 4 + 3] = 255;
            }
        }
    }
}

} // namespace

Image* ReadBmp(const char* name)
{
    std::unique_ptr<Stream> stream(Stream::OpenRead(name));
    if (!stream) {
        return nullptr;
    }
    // Nothing has been read yet, so this is the size of the whole file. ReadLayout checks the
    // declared sizes against it before memory is set aside for the pixels.
    const size_t fileSize = stream->Remaining();
    std::vector<unsigned char> bytes(std::min(fileSize, HEADER_READ_SIZE));
    Layout layout;
    if (!stream->Read(bytes.data(), bytes.size()) || !ReadLayout(bytes, fileSize, name, layout)) {
        return nullptr;
    }
    // The palette, the pixels and nothing behind them.
    const size_t paletteEnd = std::min(fileSize, FILE_HEADER_SIZE + GetU32(bytes, 14) + PALETTE_SIZE);
    // Including the bytes already read means the resize never shrinks the buffer and the length
    // below never wraps. A 2 x 2 file of 24 bits has 54 + 2 * 8 = 70 bytes, all read in the first
    // step, so the second reads 0.
    const size_t used =
        std::max({layout.pixelOffset + layout.stride * size_t(layout.height), paletteEnd, bytes.size()});
    const size_t start = bytes.size();
    bytes.resize(used);
    // The stream continues where the header read stopped, so the rest is appended and file offsets
    // stay valid as indices into bytes.
    if (!stream->Read(bytes.data() + start, used - start)) {
        LogError("bmp <%s>: read failed", name);
        return nullptr;
    }
    std::unique_ptr<Image> image(Image::Create(layout.width, layout.height, layout.bits));
    if (!image || (layout.bits == 8 && !ReadPalette(bytes, name, *image))) {
        return nullptr;
    }
    ReadRows(bytes, layout, *image);
    return image.release();
}

std::vector<unsigned char> EncodeBmp(const Image& image)
{
    // Paletted images are written as 24-bit; 32-bit images keep their alpha in the fourth byte.
    int bits = image.GetDepth() == 32 ? 32 : 24;
    size_t stride = (size_t(image.GetWidth()) * bits / 8 + 3) & ~size_t(3);
    size_t pixelBytes = stride * image.GetHeight();
    std::vector<unsigned char> bytes;
    bytes.reserve(FILE_HEADER_SIZE + INFO_HEADER_SIZE + pixelBytes);
    bytes.push_back('B');
    bytes.push_back('M');
    PutU32(bytes, uint32_t(FILE_HEADER_SIZE + INFO_HEADER_SIZE + pixelBytes));
    PutU32(bytes, 0);
    // The pixels follow the two headers directly, at byte 54, since neither a palette nor masks
    // are written.
    PutU32(bytes, uint32_t(FILE_HEADER_SIZE + INFO_HEADER_SIZE));
    PutU32(bytes, uint32_t(INFO_HEADER_SIZE));
    PutU32(bytes, uint32_t(image.GetWidth()));
    // A positive height declares bottom-up rows, which is why the pixel loop runs from the last
    // row to the first.
    PutU32(bytes, uint32_t(image.GetHeight()));
    PutU16(bytes, 1);
    PutU16(bytes, uint16_t(bits));
    PutU32(bytes, COMPRESSION_NONE);
    PutU32(bytes, uint32_t(pixelBytes));
    // The two resolution fields, then the two palette colour counts, which stay 0.
    for (int i = 0; i < 4; ++i) {
        PutU32(bytes, i < 2 ? 2835 : 0);
    }
    for (int y = image.GetHeight() - 1; y >= 0; --y) {
        size_t rowStart = bytes.size();
        for (int x = 0; x < image.GetWidth(); ++x) {
            Rgba p = image.GetPixel(x, y);
            bytes.push_back(p.b);
            bytes.push_back(p.g);
            bytes.push_back(p.r);
            // An image whose alpha is 0 throughout comes back opaque from ReadBmp, which takes
            // such a fourth byte as unused.
            if (bits == 32) {
                bytes.push_back(p.a);
            }
        }
        // Fills the row with zeros up to the stride; at 24 bits a width of 5 gets one byte. The
        // reader skips these by stepping whole strides.
        bytes.resize(rowStart + stride, 0);
    }
    return bytes;
}

bool WriteBmp(const Image& image, const char* name)
{
    return WriteWholeFile(name, EncodeBmp(image));
}

} // namespace gfx
