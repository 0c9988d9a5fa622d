/*
 * Holds one process-wide callback that Record forwards each draw to, and does nothing while it is
 * null.
 */
#include "platform/gfx/DrawRecorder.h"

namespace gfx::DrawRecorder
{
namespace
{

Recorder recorder = nullptr;

} // namespace

void Set(Recorder newRecorder)
{
    recorder = newRecorder;
}

bool IsRecording()
{
    return recorder != nullptr;
}

void Record(const Draw& draw)
{
    if (recorder) {
        recorder(draw);
    }
}

} // namespace gfx::DrawRecorder
