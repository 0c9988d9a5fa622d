#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx
{

// The window the engine opens on, as the window system hands it out (HWND); opaque to the kit.
using WindowHandle = void*;

// The optional parts of the kit, attached after Initialise and before Open.
enum class Plugin {
    World,
    HierarchicalAnimation,
    Skin,
    Spline,
    Collision,
    Anisotropy,
    VisibleSets,
    LightMaps,
    Random,
    Morph,
    UserData,
    MaterialEffects,
    Count
};

enum class EngineStep { Initialise, Open, Start, Stop, Close, Terminate, Count };

struct DeviceCaps {
    uint32_t vertexShaderVersion = 0; // major in the high byte, minor in the low byte
    uint32_t pixelShaderVersion = 0;
};

// Counts for the frame being drawn, reset when a camera raster is shown.
struct Metrics {
    int triangles = 0;
    int processedTriangles = 0;
    int vertices = 0;
    int textureUploads = 0;
    int textureUploadBytes = 0;
    int resourceAllocations = 0;
    int renderStateChanges = 0;
    int textureStageStateChanges = 0;
    int materialChanges = 0;
    int lightsChanged = 0;
    int vertexBufferSwitches = 0;
};

// The engine's life: Initialise, attach plugins, Open on a window, choose a video mode, Start; then
// Stop, Close and Terminate. Each step fails when called out of order.
namespace Engine
{

bool Initialise(size_t arenaBytes);
bool AttachPlugin(Plugin plugin);
bool IsPluginAttached(Plugin plugin);
bool InitialiseAnimationToolkit();
// A null window, or one without an SDL window behind it, gets a hidden window of the kit's own.
bool Open(WindowHandle window);
bool Start();
bool Stop();
bool Close();
bool Terminate();
bool IsStarted();

// Major version in bits 16 and up, minor in bits 12-15, revision in bits 8-11.
uint32_t GetVersion();
DeviceCaps GetDeviceCaps();
// Null while the engine is not started.
const Metrics* GetMetrics();

// The pending error, fetched once: reading it clears it (0 for none).
constexpr int ERROR_TEXTURES_MISSING = 22;
int TakeError();
void SetError(int code);

// Test seams: make a step or a plugin fail until cleared.
void FailStep(EngineStep step, bool fail);
void FailPlugin(Plugin plugin, bool fail);
void ClearFaults();

// Inside the kit: the counters of the current frame.
Metrics& Counters();

} // namespace Engine
} // namespace gfx
