// The "png" format through libpng, from and to the file's bytes in memory.
#include "platform/gfx/FileFunctions.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Stream.h"

#include <png.h>

#include <cstring>
#include <memory>

namespace gfx
{
namespace
{

// Length of the fixed signature that opens a PNG file; ReadPng checks it before loading the rest.
constexpr size_t SIGNATURE_SIZE = 8;

// Read cursor over the whole file in memory. It borrows the bytes, and position never passes their
// size, so the subtraction in ReadFromMemory cannot wrap.
struct Source {
    const std::vector<unsigned char>* bytes;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    // libpng expects exactly length bytes or an error. With 100 bytes held and position at 90, a
    // request for 12 exceeds the 10 left and ends the decode.
    if (length > source->bytes->size() - source->position) {
        png_error(png, "truncated file");
    }
    std::memcpy(data, source->bytes->data() + source->position, length);
    source->position += length;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp in ReadPng
// or WritePng, which frees the libpng structs; the error pointer carries the file name for the
// log.
void OnPngError(png_structp png, png_const_charp message)
{
    LogError("png <%s>: %s", static_cast<const char*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

// Given so that libpng does not print warnings through its default handler; a warning does not
// stop the decode or encode.
void OnPngWarning(png_structp, png_const_charp) {}

// Decodes into image (left null on failure). Kept free of C++ objects with destructors across the
// longjmp that libpng uses for errors.
void Decode(png_structp png, png_infop info, std::unique_ptr<Image>& image, std::vector<png_bytep>& rows)
{
    png_read_info(png, info);
    // These transforms bring the PNG colour types down to 8-bit RGB or RGBA: palettes and low-bit
    // grey are expanded, a transparency chunk becomes alpha, 16-bit samples lose their low byte
    // and grey is tripled.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    // Must follow the transforms and come before the channel count is read, since it makes info
    // describe the transformed rows rather than those in the file.
    png_read_update_info(png, info);
    int channels = png_get_channels(png, info);
    image.reset(Image::Create(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)),
                              channels == 4 ? 32 : 24));
    // Either failure leaves through OnPngError; the caller then drops the image, which may already
    // exist.
    if (!image || (channels != 3 && channels != 4)) {
        png_error(png, "unsupported layout");
    }
    // rows belongs to the caller, so a longjmp out of this function skips no destructor.
    rows.resize(image->GetHeight());
    for (int y = 0; y < image->GetHeight(); ++y) {
        rows[y] = image->GetPixels() + size_t(y) * image->GetStride();
    }
    png_read_image(png, rows.data());
    // Reads the chunks after the pixels too, so a file cut off there still fails.
    png_read_end(png, nullptr);
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Nothing is buffered outside the vector. The callback is still passed, because for a null one
// libpng falls back to its own stdio flush.
void FlushMemory(png_structp) {}

// Encodes rows of 32-bit pixels; kept free of C++ objects across libpng's longjmp.
void Encode(png_structp png, png_infop info, const Image& image, std::vector<png_bytep>& rows)
{
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
}

} // namespace

Image* ReadPng(const char* name)
{
    std::unique_ptr<Stream> stream(Stream::OpenRead(name));
    if (!stream) {
        return nullptr;
    }
    // The signature first: a file of another kind is not read whole.
    unsigned char signature[SIGNATURE_SIZE];
    if (!stream->Read(signature, SIGNATURE_SIZE) || png_sig_cmp(signature, 0, SIGNATURE_SIZE) != 0) {
        LogError("png <%s>: not a png file", name);
        return nullptr;
    }
    // The signature is already consumed, so it is put back in front: libpng then reads the file
    // from its first byte and needs no notice of skipped bytes.
    std::vector<unsigned char> bytes(SIGNATURE_SIZE + stream->Remaining());
    std::memcpy(bytes.data(), signature, SIGNATURE_SIZE);
    if (!stream->Read(bytes.data() + SIGNATURE_SIZE, bytes.size() - SIGNATURE_SIZE)) {
        LogError("png <%s>: read failed", name);
        return nullptr;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(name), OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info is also null when png is; the destroy call accepts a null
    // struct.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        LogError("png <%s>: out of memory", name);
        return nullptr;
    }
    // A width or height above 16384 fails in the header read, before an image of that size is
    // allocated.
    png_set_user_limits(png, 16384, 16384);
    Source source = {&bytes, 0};
    png_set_read_fn(png, &source, ReadFromMemory);
    std::unique_ptr<Image> image;
    std::vector<png_bytep> rows;
    // Set here because this frame outlives the Decode call. It gives 0 at first and 1 when
    // OnPngError jumps back, with image and rows still owned here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.reset();
        return nullptr;
    }
    Decode(png, info, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return image.release();
}

bool WritePng(const Image& image, const char* name)
{
    // Encode declares RGBA, so the rows must hold four bytes a pixel whatever the depth of the
    // image passed in.
    std::unique_ptr<Image> rgba(image.ConvertTo32());
    std::vector<png_bytep> rows(rgba->GetHeight());
    for (int y = 0; y < rgba->GetHeight(); ++y) {
        rows[y] = rgba->GetPixels() + size_t(y) * rgba->GetStride();
    }
    // The file is encoded in memory first and written only at the end, so a failed encode leaves a
    // file of that name untouched.
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(name), OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        LogError("png <%s>: out of memory", name);
        return false;
    }
    png_set_write_fn(png, &bytes, WriteToMemory, FlushMemory);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    Encode(png, info, *rgba, rows);
    png_destroy_write_struct(&png, &info);
    return WriteWholeFile(name, bytes);
}

} // namespace gfx
