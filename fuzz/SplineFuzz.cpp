// Spline streams: the spline chunk with its control points.
#include "FuzzFolder.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Spline.h"
#include "platform/gfx/Stream.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::SetLogHandler([](const char*) {});
    // The open may give null and the input may hold no spline chunk, so the reader runs after both
    // tests pass.
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(WriteFuzzInput("path.spl", data, size).c_str()));
    if (stream && stream->FindChunk(gfx::CHUNK_SPLINE))
        delete gfx::Spline::Read(*stream);
    return 0;
}
