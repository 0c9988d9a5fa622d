// PNG images through the registered formats.
#include "FuzzFolder.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"

// The image that Read returns belongs to the caller and is deleted at once; a null result needs no
// check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::SetLogHandler([](const char*) {});
    gfx::ImageFormats::Register("png", gfx::ReadPng, nullptr);
    delete gfx::Image::Read(WriteFuzzInput("image.png", data, size).c_str());
    return 0;
}
