// World streams: the world chunk with its materials and sectors.
#include "FuzzFolder.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/World.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::SetLogHandler([](const char*) {});
    // The search path is set before the world is read, so that an image looked up on it during the
    // read comes from the fuzz folder's textures.
    gfx::Image::SetSearchPath((FuzzFolder() + "textures/").c_str());
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(WriteFuzzInput("level.bsp", data, size).c_str()));
    if (stream && stream->FindChunk(gfx::CHUNK_WORLD))
        delete gfx::World::Read(*stream);
    return 0;
}
