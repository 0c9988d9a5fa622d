#pragma once

#include "platform/gfx/RenderState.h"

namespace gfx::Renderer
{
struct Batch;
}

// Inside the kit, for a benchmark only: the draw calls the kit makes, shown to a recorder at the one place where
// it makes them. A recorder changes nothing the kit draws (Renderer::SetDrawEverything does).
namespace gfx::DrawRecorder
{

// What one draw call handed the device.
struct Draw {
    const Renderer::Batch* batch = nullptr;
    const float* modelToClip = nullptr; // 3D only: column-major, as the draw used it
    unsigned texture = 0;               // none: 0
    bool blended = false;
    bool depthTest = true;
    bool depthWrite = true;
    StateValue cullMode = 0;
};
using Recorder = void (*)(const Draw& draw);

// Null stops it.
void Set(Recorder recorder);
bool IsRecording();
void Record(const Draw& draw);

} // namespace gfx::DrawRecorder
