#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/FileSystem.h"
#include "engine/MathConstants.h"
#include "engine/Quaternion.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/VideoMode.h"
#include "platform/os/Window.h"
#include "render/Clump.h"
#include "render/Fog.h"
#include "render/Light.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/World.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace
{

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
const char* const WORLD_FILE = "game\\level05\\objects\\level.bsp";
const char* const TEXTURES = "game\\level05\\texturesHigh\\";
const char* const WINDOW_CLASS = "Level World Bench";
const std::vector<gfx::VideoMode> MODES = {{WIDTH, HEIGHT, 32, 0, 60, 3}};

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// The renderer on a window of its own, in the game directory the build wrote with its archive loaded, so
// that the level's files come the way the game reads them. The log goes to the temporary folder.
class LevelRenderer
{
public:
    LevelRenderer() : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(GAME_DIRECTORY);
        Debug::Instance()->SetLogFile((std::filesystem::temp_directory_path() / "dunmarrow-level-bench.txt").c_str());
        FileSystem::Instance()->LoadDataFile("data\\data.dat");
        RegisterWindowClass({WINDOW_CLASS, 0, Procedure, StockBrush::Black});
        window = CreateWindowEx(0, WINDOW_CLASS, "level bench", WS_POPUP, 0, 0, WIDTH, HEIGHT, nullptr);
        gfx::VideoModes::SetFakeList(&MODES);
        RenderWare::Instance()->wantedWidth = WIDTH;
        RenderWare::Instance()->wantedHeight = HEIGHT;
        running = window && RenderWare::Instance()->Initialise(window);
    }

    ~LevelRenderer()
    {
        RenderWare::Instance()->SetWorld(nullptr);
        RenderWare::Instance()->SetCamera(nullptr);
        RenderWare::Instance()->Exit();
        gfx::VideoModes::SetFakeList(nullptr);
        gfx::Image::SetSearchPath("");
        DestroyWindow(window);
        FileSystem::Instance()->CloseDataFile();
        std::filesystem::current_path(previous);
    }

    bool IsRunning() const { return running; }

private:
    std::filesystem::path previous;
    HWND window = nullptr;
    bool running = false;
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The level-5 world as the level loads it: the archive entry through the file layer, the kit's stream
// readers and the textures. Drawing is not part of it.
void Level5WorldLoad(benchmark::State& state)
{
    LevelRenderer renderer;
    if (!renderer.IsRunning()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    for (auto _ : state) {
        World world;
        if (!world.LoadWorld(WORLD_FILE, TEXTURES)) {
            state.SkipWithError("the level-5 world did not load");
            return;
        }
    }
}

void SetDepth(bool on)
{
    gfx::SetRenderState(gfx::RenderState::ZWrite, on);
    gfx::SetRenderState(gfx::RenderState::ZTest, on);
}

// One frame of the level-5 scene at 1024 x 768 from the player's start on the road, drawn the way the
// level draws it and waited for: the sky dome without depth and without lights, then the world under the
// level's ambient and sun lights in its fog.
void Level5WorldFrame(benchmark::State& state)
{
    LevelRenderer renderer;
    RenderWare* renderWare = RenderWare::Instance();
    World world;
    Clump sky;
    if (!renderer.IsRunning() || !world.LoadWorld(WORLD_FILE, TEXTURES) ||
        !sky.LoadClump("game\\level05\\objects\\skydome.dff", TEXTURES)) {
        state.SkipWithError("the level-5 world did not load");
        return;
    }
    PrimaryCamera* camera = renderWare->GetPrimaryCamera();
    renderWare->SetWorld(&world);
    renderWare->SetCamera(camera);
    camera->SetClipPlanes(0.1f, 350.0f);
    Vector3 eye(-5.96f, 6.83f, -80.0f);
    camera->GetFrame()->Rotate({1.0f, 0.0f, 0.0f}, 4.0f, gfx::Combine::Replace);
    camera->GetFrame()->Translate({eye.x, eye.y, eye.z}, gfx::Combine::Postcat);
    sky.SetPosition(eye);
    sky.SetRotation(Quaternion(HALF_PI, VECTOR3_X));
    sky.Update(0.0f);

    AmbientLight ambient;
    DirectionalLight sun;
    ambient.Create();
    sun.Create();
    ambient.SetColor(Color(1.0f, 1.0f, 1.0f), 0.4f);
    sun.SetColor(Color(1.0f, 0.95f, 0.85f), 0.85f);
    sun.SetOrientation(Quaternion(-1.0f, VECTOR3_X));
    world.AddLight(&ambient);
    world.AddLight(&sun);
    Fog fog;
    fog.enable = true;
    fog.color = Color(0.74f, 0.79f, 0.84f);
    fog.distance = 40.0f;
    Fog skyFog;

    double seconds = 0.0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        camera->Clear(fog.color, 3);
        camera->BeginUpdate();
        world.DisableLights();
        world.UpdateLights();
        SetDepth(false);
        skyFog.Render();
        sky.Render();
        SetDepth(true);
        ambient.SetEnabled(true);
        sun.SetEnabled(true);
        world.UpdateLights();
        fog.Render();
        world.Render();
        camera->EndUpdate();
        seconds += SecondsSince(start);
    }
    state.counters["frame_ms"] = seconds * 1000.0 / double(state.iterations());
    renderWare->SetWorld(nullptr);
}

} // namespace

BENCHMARK(Level5WorldLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(Level5WorldFrame)->Unit(benchmark::kMillisecond);
