// Model streams: the clump chunk with its frames, geometry, skin and hierarchy.
#include "FuzzFolder.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Stream.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::SetLogHandler([](const char*) {});
    gfx::Image::SetSearchPath((FuzzFolder() + "textures/").c_str());
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(WriteFuzzInput("model.dff", data, size).c_str()));
    if (stream && stream->FindChunk(gfx::CHUNK_CLUMP))
        delete gfx::Clump::Read(*stream);
    return 0;
}
