// Key-frame animation files, and a pose taken from what was read.
#include "FuzzFolder.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Log.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gfx::SetLogHandler([](const char*) {});
    std::unique_ptr<gfx::Animation> animation(gfx::Animation::Read(WriteFuzzInput("move.anm", data, size).c_str()));
    if (animation && !animation->nodes.empty())
        animation->PoseAt(0, animation->duration * 0.5f);
    return 0;
}
