/*
 * Brings the 3D engine up and down in a fixed order and keeps what the rest of the program asks
 * for: the current camera and world, the video modes and the frame counters. Initialise must
 * succeed before there is a primary camera; BeginPaint and Render then bracket each frame and
 * leave the window alone until that camera exists. SetCamera and SetWorld work together to keep
 * the current camera's kit camera inside the current kit world. Exit undoes Initialise and skips
 * the engine shutdown when no start-up was completed.
 */
#include "render/RenderWare.h"

#include "engine/CameraDistance.h"
#include "engine/Debug.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/World.h"
#include "render/Frame.h"
#include "render/PrimaryCamera.h"
#include "render/RwFileInterface.h"
#include "render/ShaderPipelines.h"
#include "render/World.h"

namespace
{

// 32 << 20 is 33554432 bytes, or 32 MiB.
constexpr size_t RESOURCE_ARENA_BYTES = 32 << 20;

// Pairs a plugin with the line to log when it will not attach, so the attach loop needs no case of
// its own for each plugin.
struct PluginEntry {
    gfx::Plugin plugin;
    const char* failure;
};

// Attached in this order; only the world plugin is required.
const PluginEntry OPTIONAL_PLUGINS[] = {
    {gfx::Plugin::HierarchicalAnimation, "RenderWare::Initialise: Failed to attach RpHAnim plugin.\n"},
    {gfx::Plugin::Skin, "RenderWare::Initialise: Failed to attach RpSkin plugin.\n"},
    {gfx::Plugin::Spline, "RenderWare::Initialise: Failed to attach RpSpline plugin.\n"},
    {gfx::Plugin::Collision, "RenderWare::Initialise: Failed to attach RpCollision plugin.\n"},
    {gfx::Plugin::Anisotropy, "RenderWare::Initialise: Failed to attach RpAnisot plugin.\n"},
    {gfx::Plugin::VisibleSets, "RenderWare::Initialise: Failed to attach RpPVS plugin.\n"},
    {gfx::Plugin::LightMaps, "RenderWare::Initialise: Failed to attach RpLtMap plugin.\n"},
    {gfx::Plugin::Random, "RenderWare::Initialise: Failed to attach RpRandom plugin.\n"},
    {gfx::Plugin::Morph, "RenderWare::Initialise: Failed to attach RpMorph plugin.\n"},
    {gfx::Plugin::UserData, "RenderWare::Initialise: Failed to attach RpUserData plugin.\n"},
    {gfx::Plugin::MaterialEffects, "RenderWare::Initialise: Failed to attach RpMatFX plugin.\n"},
};

// The kit's own failure lines go to the log as plain messages: the callers log their errors themselves.
void LogKitLine(const char* text)
{
    Debug::Instance()->Print(text);
}

// A plain function, so that it can be handed to SetCameraDistanceFunction; it reaches the
// RenderWare object through the singleton on each call.
float CurrentCameraDistance(const Vector3& position)
{
    return RenderWare::Instance()->GetDistanceToCamera(position);
}

// Takes the camera's kit camera out of the kit world it lies in, if any.
void LeaveKitWorld(Camera* camera)
{
    gfx::Camera* kitCamera = camera ? camera->GetRwCamera() : nullptr;
    // A camera made current before any world was set lies in no kit world, so there may be nothing
    // to leave.
    if (kitCamera && kitCamera->GetWorld()) {
        kitCamera->GetWorld()->RemoveCamera(kitCamera);
    }
}

// Splits the version into its two bytes: 0x0101 is logged as 1.01 and 0x0200 as 2.00.
void LogShaderVersion(const char* format, int version)
{
    DebugPrint(format, (version >> 8) & 0xff, version & 0xff);
}

} // namespace

RenderWare::RenderWare()
{
    // Debug must outlive the watches on the counters, so it is made first and destroyed after.
    Debug::Instance();
}

// The watches point at counters inside this object, so they have to go before its memory does; the
// address and size passed cover the whole object.
RenderWare::~RenderWare()
{
    Debug::Instance()->RemoveWatches(this, sizeof(*this));
}

// The order matters: plugins are attached between the engine's Initialise and Open, the video mode
// is picked between Open and Start, and the camera is created once the engine runs. A failure
// undoes the engine steps already taken, newest first: a failed open needs Terminate alone, a
// failed start needs Close and then Terminate.
bool RenderWare::Initialise(HWND newWindow)
{
    if (!newWindow) {
        DebugError("RenderWare::Initialise: Invalid window specified.\n");
        return false;
    }
    window = newWindow;
    // Set before the engine starts up, so that its messages about a failing start-up reach the log
    // too.
    gfx::SetLogHandler(LogKitLine);
    if (!gfx::Engine::Initialise(RESOURCE_ARENA_BYTES)) {
        DebugError("RenderWare::Initialise: RenderWare Engine failed to initialise.\n");
        return false;
    }
    InstallRwFileInterface();
    if (!gfx::Engine::AttachPlugin(gfx::Plugin::World)) {
        DebugError("\nRenderWare::Initialise:(Warning) Failed to attach world plugin.\n");
        gfx::Engine::Terminate();
        return false;
    }
    for (const PluginEntry& entry : OPTIONAL_PLUGINS) {
        if (!gfx::Engine::AttachPlugin(entry.plugin)) {
            DebugError("%s", entry.failure);
        }
    }
    gfx::Engine::InitialiseAnimationToolkit();
    if (!gfx::Engine::Open(window)) {
        DebugError("\nRenderWare::Initialise: Failed to open library.\n");
        gfx::Engine::Terminate();
        return false;
    }
    // Called in windowed mode as well, because it also fills and logs the mode list; only full
    // screen selects the result.
    int chosenMode = ChooseVideoMode();
    if (fullScreen) {
        gfx::VideoModes::Select(chosenMode);
    }
    if (!gfx::Engine::Start()) {
        DebugError("\nRenderWare::Initialise: Failed to start engine.\n");
        gfx::Engine::Close();
        gfx::Engine::Terminate();
        return false;
    }
    uint32_t version = gfx::Engine::GetVersion();
    // The major number sits above bit 16 and the next two digits in the nibbles below it: 0x36003
    // prints as v3.6.0.
    DebugPrint("RenderWare v%x.%x.%x initialised.\n", version >> 16, (version >> 12) & 0xf, (version >> 8) & 0xf);
    // The null writer makes PNG a format for reading only, while BMP below gets both a reader and
    // a writer.
    if (!gfx::ImageFormats::Register("png", gfx::ReadPng, nullptr)) {
        DebugError("RenderWare::Initialise: Failed to register PNG image format.\n");
    }
    if (!gfx::ImageFormats::Register("bmp", gfx::ReadBmp, gfx::WriteBmp)) {
        DebugError("RenderWare::Initialise: Failed to register BMP image format.\n");
    }
    AddMetricWatches();
    LogShaderVersion("Vertex Shader Version: %x.%02x\n", GetVertexShaderVersion());
    LogShaderVersion("Pixel Shader Version: %x.%02x\n", GetPixelShaderVersion());
    primaryCamera = new PrimaryCamera();
    primaryCamera->Create(wantedWidth, wantedHeight, window);
    primaryCamera->SetViewWindow(0.8f, 0.8f);
    primaryCamera->SetClipPlanes(0.1f, 10000.0f);
    // The primary camera is not made current here; that takes a SetCamera call.
    camera = nullptr;
    SetCameraDistanceFunction(CurrentCameraDistance);
    initialised = true;
    return true;
}

// Lists every mode the kit describes; the deepest mode of the wanted size wins, the first of equal depths,
// and mode 0 when no mode has that size.
int RenderWare::ChooseVideoMode()
{
    DebugPrint("available video modes:\n");
    videoModes.clear();
    // This is the kit's own index, as Select expects. With 800x600 wanted and modes 0: 640x480x32,
    // 1: 800x600x16, 2: 800x600x32 and 3: 800x600x32, mode 1 is taken first, 2 replaces it for its
    // depth, and 3 does not, as 32 is not greater than 32.
    int chosen = 0;
    int bestDepth = 0;
    for (int index = 0; index < gfx::VideoModes::GetCount(); ++index) {
        gfx::VideoMode mode;
        if (!gfx::VideoModes::GetInfo(index, mode)) {
            continue;
        }
        DebugPrint("\t%d: %dx%dx%d %dHz format: %d %s\n", index, mode.width, mode.height, mode.depth, mode.refreshRate,
                   mode.format, (mode.flags & gfx::VIDEO_MODE_EXCLUSIVE) ? "(EXCLUSIVE)" : "");
        videoModes.push_back(mode);
        if (mode.width == wantedWidth && mode.height == wantedHeight && mode.depth > bestDepth) {
            chosen = index;
            bestDepth = mode.depth;
        }
    }
    return chosen;
}

void RenderWare::AddMetricWatches()
{
    struct Watch {
        const char* name;
        int* value;
    };
    const Watch watches[] = {{"Triangles", &triangles},
                             {"Processed Triangles", &processedTriangles},
                             {"Vertices", &vertices},
                             {"Texture Uploads", &textureUploads},
                             {"Size Texture Uploads", &textureUploadSize},
                             {"Resource Allocs", &resourceAllocations},
                             {"Lights Changed", &lightsChanged},
                             {"Material Changes", &materialChanges},
                             {"Render State Changes", &renderStateChanges},
                             {"Texture Stage State Changes", &textureStageStateChanges},
                             {"VB Switches", &vertexBufferSwitches}};
    Debug* debug = Debug::Instance();
    // Exit leaves the watches in place, so a later Initialise clears them here before adding the
    // set again.
    debug->RemoveWatches(this, sizeof(*this));
    for (const Watch& watch : watches) {
        debug->AddWatch(watch.name, watch.value, "Render Metrics");
    }
}

void RenderWare::Exit()
{
    try {
        RestoreRwFileInterface();
        // Reads through camera, so it has to come before the pointer is cleared and the primary
        // camera deleted.
        LeaveKitWorld(camera);
        camera = nullptr;
        // Without a camera the eye is back at the origin, looking along +z, as before the first start.
        cameraPosition = Vector3();
        cameraOrientation = Matrix3();
        delete primaryCamera;
        primaryCamera = nullptr;
        SetCameraDistanceFunction(nullptr);
        // False when start-up failed, where Initialise has already terminated the engine itself,
        // or when Exit has run before.
        if (initialised) {
            gfx::Engine::Stop();
            gfx::Engine::Close();
            gfx::Engine::Terminate();
            initialised = false;
            DebugPrint("RenderWare exited gracefully.\n");
        }
        gfx::SetLogHandler(nullptr);
    } catch (...) {
        DebugError("RenderWare::Destroy: Exception encountered on destruction.\n");
    }
}

bool RenderWare::BeginPaint()
{
    if (primaryCamera) {
        ::BeginPaint(window, paint);
    }
    return true;
}

// Closes the paint opened by BeginPaint, with the same paint record. Without a primary camera both
// skip their window call, so the two stay matched, and the result is still true.
bool RenderWare::Render()
{
    if (!primaryCamera) {
        return true;
    }
    try {
        CopyMetrics();
        primaryCamera->ShowRaster();
        ::EndPaint(window, paint);
        return true;
    } catch (...) {
        DebugError("RenderWare::Render: Exception occurred.\n");
        DebugError("\tPossibly due to old clump requiring skin and bone animation.\n");
        return false;
    }
}

void RenderWare::CopyMetrics()
{
    const gfx::Metrics* metrics = gfx::Engine::GetMetrics();
    // Without metrics the counters keep the values copied last.
    if (!metrics) {
        return;
    }
    triangles = metrics->triangles;
    processedTriangles = metrics->processedTriangles;
    vertices = metrics->vertices;
    textureUploads = metrics->textureUploads;
    textureUploadSize = metrics->textureUploadBytes;
    resourceAllocations = metrics->resourceAllocations;
    renderStateChanges = metrics->renderStateChanges;
    textureStageStateChanges = metrics->textureStageStateChanges;
    materialChanges = metrics->materialChanges;
    lightsChanged = metrics->lightsChanged;
    vertexBufferSwitches = metrics->vertexBufferSwitches;
}

// The old camera leaves its kit world before the new one enters, so setting the same camera again
// does not add it twice. Null only takes the old one out.
void RenderWare::SetCamera(Camera* newCamera)
{
    LeaveKitWorld(camera);
    camera = newCamera;
    gfx::Camera* kitCamera = camera ? camera->GetRwCamera() : nullptr;
    if (kitCamera && world && world->GetRwWorld()) {
        world->GetRwWorld()->AddCamera(kitCamera);
    }
}

void RenderWare::SetWorld(World* newWorld)
{
    // SetCamera(nullptr) below takes the camera out of the old kit world but also forgets it, so
    // it is kept here to be made current again in the new world.
    Camera* entryCamera = camera;
    if (world) {
        SetCamera(nullptr);
    }
    world = newWorld;
    if (world) {
        SetCamera(entryCamera);
    }
}

// The index counts entries of the stored list, which is empty until ChooseVideoMode has filled it.
bool RenderWare::GetVideoMode(int index, gfx::VideoMode& record) const
{
    if (index < 0 || index >= GetVideoModeCount()) {
        return false;
    }
    record = videoModes[index];
    return true;
}

// Returns the address of a member that the next call may rewrite, so a caller that wants to keep
// the position must copy it.
Vector3* RenderWare::GetCameraPosition()
{
    gfx::Frame* frame = camera ? camera->GetFrame() : nullptr;
    if (frame) {
        const gfx::Vector& position = frame->GetWorld().pos;
        cameraPosition.Set(position.x, position.y, position.z);
    }
    return &cameraPosition;
}

// Asks for the position anew on each call, so it follows a moving camera. With the camera at the
// origin, the point (3, 4, 0) is 5 away.
float RenderWare::GetDistanceToCamera(const Vector3& position)
{
    return (position - *GetCameraPosition()).Length();
}

Matrix3* RenderWare::GetCameraOrientation()
{
    gfx::Frame* frame = camera ? camera->GetFrame() : nullptr;
    if (frame) {
        Matrix3FromRwMatrix(cameraOrientation, frame->GetModelling());
    }
    return &cameraOrientation;
}
