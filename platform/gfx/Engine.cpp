/*
 * Moves the engine through a ladder of stages: each step asks MayRun whether the stage it needs is
 * current, then does its work. The stage changes only once that work has succeeded, so a failed
 * step leaves it where it was. Stop and Close undo Start and Open in turn. Injected faults, the
 * pending error and the counters live beside the stage in unlocked globals.
 */
#include "platform/gfx/Engine.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/RasterCopy.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/VideoMode.h"

namespace gfx::Engine
{
namespace
{

enum class Stage { Terminated, Initialised, Opened, Started };

constexpr uint32_t VERSION = 0x00011000; // 1.1.0

Stage stage = Stage::Terminated;
bool attached[int(Plugin::Count)] = {};
bool failingSteps[int(EngineStep::Count)] = {};
bool failingPlugins[int(Plugin::Count)] = {};
Metrics counters;
int pendingError = 0;

// A step runs only from the stage before it and only when no test has made it fail.
bool MayRun(EngineStep step, Stage required)
{
    // An injected fault is checked first, so it is the one logged even when the step is also out
    // of order.
    if (failingSteps[int(step)]) {
        LogError("engine: step %d failed (injected)", int(step));
        return false;
    }
    if (stage != required) {
        LogError("engine: step %d called out of order", int(step));
        return false;
    }
    return true;
}

} // namespace

// The size is ignored. Attachments from an earlier run are dropped, while injected faults carry
// over.
bool Initialise(size_t)
{
    if (!MayRun(EngineStep::Initialise, Stage::Terminated)) {
        return false;
    }
    for (bool& plugin : attached) {
        plugin = false;
    }
    stage = Stage::Initialised;
    return true;
}

bool AttachPlugin(Plugin plugin)
{
    // Count is ruled out first because it would index one past the end of failingPlugins.
    if (plugin == Plugin::Count || stage != Stage::Initialised || failingPlugins[int(plugin)]) {
        return false;
    }
    attached[int(plugin)] = true;
    return true;
}

bool IsPluginAttached(Plugin plugin)
{
    return plugin != Plugin::Count && attached[int(plugin)];
}

bool InitialiseAnimationToolkit()
{
    return stage != Stage::Terminated;
}

bool Open(WindowHandle window)
{
    // The stage check short-circuits, so a call out of order never reaches the device.
    if (!MayRun(EngineStep::Open, Stage::Initialised) || !Device::Open(window)) {
        return false;
    }
    VideoModes::Build();
    stage = Stage::Opened;
    return true;
}

bool Start()
{
    if (!MayRun(EngineStep::Start, Stage::Opened) || !Renderer::Create()) {
        return false;
    }
    // The renderer already exists here; destroying it keeps a repeated Start from creating it
    // twice.
    if (!RasterCopy::Create()) {
        Renderer::Destroy();
        return false;
    }
    ResetRenderStates();
    counters = Metrics();
    stage = Stage::Started;
    return true;
}

bool Stop()
{
    if (!MayRun(EngineStep::Stop, Stage::Started)) {
        return false;
    }
    RasterCopy::Destroy();
    Renderer::Destroy();
    stage = Stage::Opened;
    return true;
}

bool Close()
{
    if (!MayRun(EngineStep::Close, Stage::Opened)) {
        return false;
    }
    Device::Close();
    stage = Stage::Initialised;
    return true;
}

bool Terminate()
{
    if (!MayRun(EngineStep::Terminate, Stage::Initialised)) {
        return false;
    }
    stage = Stage::Terminated;
    return true;
}

bool IsStarted()
{
    return stage == Stage::Started;
}

uint32_t GetVersion()
{
    return VERSION;
}

DeviceCaps GetDeviceCaps()
{
    // Both stages of the one program are GLSL 3.30.
    return {0x0330, 0x0330};
}

const Metrics* GetMetrics()
{
    // Points at the live counters, not a snapshot.
    return stage == Stage::Started ? &counters : nullptr;
}

int TakeError()
{
    int error = pendingError;
    pendingError = 0;
    return error;
}

void SetError(int code)
{
    // Only one code is held: a second one replaces a first not yet taken.
    pendingError = code;
}

void FailStep(EngineStep step, bool fail)
{
    if (step != EngineStep::Count) {
        failingSteps[int(step)] = fail;
    }
}

void FailPlugin(Plugin plugin, bool fail)
{
    if (plugin != Plugin::Count) {
        failingPlugins[int(plugin)] = fail;
    }
}

void ClearFaults()
{
    for (bool& step : failingSteps) {
        step = false;
    }
    for (bool& plugin : failingPlugins) {
        plugin = false;
    }
}

Metrics& Counters()
{
    return counters;
}

} // namespace gfx::Engine
