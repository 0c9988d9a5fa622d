// Level 5 in play as the game runs it, in this process on a copy of the demo game directory with the manual
// clock: past its start screen, the player walking forward and firing at ten soldiers placed ahead of him,
// each frame's update and drawing waited for, against the floor: the same frame drawn again untimed as its naive
// draw list, recorded (bench/BareGlFrame.h) and drawn through bare OpenGL in the same run. The game starts once
// per process, so each
// size runs in a process of its own: --size=800x600 or --size=1024x768, or both, one after the other, without it.
//
// Counters: frame_ms (update_ms + render_ms) is the game's frame, floor_ms the floor's; ratio is frame_ms /
// floor_ms; main_cpu_ms is the processor time of the game's own thread in its frame, the rest of frame_ms it waits
// for the device's threads; floor_triangles are the triangles of the floor, frame_triangles those the frame drew.
#include "bench/BareGlFrame.h"
#include "bench/BenchKit.h"
#include "elements/EnemySoldier.h"
#include "engine/CAmbrelApp.h"
#include "engine/Cast.h"
#include "engine/MainProgram.h"
#include "engine/RenderWindow.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Raster.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/SyntheticInput.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace
{

struct BenchSize {
    const char* name;
    int videoMode; // the start-up's table of screen sizes
};

const BenchSize SIZES[] = {{"800x600", 1}, {"1024x768", 2}};
const char* const SIZE_OPTION = "--size=";

constexpr int LEVEL = 5;
constexpr int WARM_UP_FRAMES = 60; // the player settles on the road, every cache is filled
constexpr int MEASURED_FRAMES = 200;
constexpr int SOLDIERS = 10;
// The player starts past the barrier on the road and walks toward two rows of five soldiers, far enough that
// his walk does not reach them.
constexpr float WALK_START_DISTANCE = 12.0f;
constexpr float SOLDIER_SPACING = 2.5f;
constexpr float FIRST_ROW_DISTANCE = 60.0f;
constexpr float ROW_SPACING = 4.0f;
constexpr float EYE_HEIGHT = 1.7f;
constexpr float SOLDIER_VIEW_RADIUS = 1.0f;
// The soldiers shoot back: the walk is measured, not the death.
constexpr float BENCH_HEALTH = 100000.0f;
constexpr int64_t COUNTS_PER_SECOND = 1000000000;
constexpr int64_t FRAME_COUNTS = COUNTS_PER_SECOND / 60;
// Far from 0, so that no earlier reading of the real clock lies ahead of it.
constexpr int64_t MANUAL_CLOCK_START = int64_t(1) << 50;

constexpr double RATIO_GOAL = 1.0;
constexpr double GAME_PERCENT_GOAL = 25.0;
constexpr double FPS_GOAL = 60.0;
constexpr int FPS_GOAL_VIDEO_MODE = 1;

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
}

// The processor time of the calling thread so far.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One frame as the message loop runs it: the idle call (the frame step and the game's update), then its
// paint (the game's drawing, shown in the window).
void Frame()
{
    AdvanceManualClock(FRAME_COUNTS);
    theApp.RunFrames(1);
}

// The soldiers through the game's own element creation, standing on the road ahead.
void PlaceSoldiers()
{
    GameWW2* play = GameWW2::Current();
    Vector3 feet = *Player::Instance()->GetPosition() - Vector3(0.0f, EYE_HEIGHT, 0.0f);
    for (int i = 0; i < SOLDIERS; i++) {
        GameElement* soldier = play->CreateElement("EnemySoldier", nullptr, false);
        float across = (i % 5 - 2) * SOLDIER_SPACING;
        float ahead = FIRST_ROW_DISTANCE + (i / 5) * ROW_SPACING;
        if (soldier)
            soldier->SetPosition(feet + Vector3(across, 0.0f, ahead));
    }
}

// The level's soldiers and the placed ones alike.
int SoldiersInView(const gfx::Camera& camera)
{
    int count = 0;
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); i++) {
        auto* soldier = dynamic_cast<EnemySoldier*>(cast->GetMember(i)->GetObject());
        if (!soldier)
            continue;
        const Vector3* at = soldier->GetPosition();
        gfx::Vector centre{at->x, at->y, at->z};
        count += camera.TestSphere(centre, SOLDIER_VIEW_RADIUS) != gfx::FrustumTest::Outside ? 1 : 0;
    }
    return count;
}

// Starts the game in the directory at the video mode, plays past the start screen, places the soldiers and
// sets the player walking and firing; false when the play state did not come up or still waits.
bool StartLevel(int videoMode)
{
    WW2Parameters::Instance()->videoMode = videoMode;
    if (!WW2Parameters::Instance()->Save("options.txt"))
        return false;
    UseManualClock(MANUAL_CLOCK_START);
    theApp.InitInstance();
    // The first idle call only takes the frame step's reference time.
    theApp.RunFrames(1);
    if (!GameWW2::Current())
        return false;
    SyntheticKeyDown(renderWindow.GetHwnd(), "Space");
    Frame();
    SyntheticKeyUp(renderWindow.GetHwnd(), "Space");
    Frame();
    if (!GameWW2::Current())
        return false;
    PlaceSoldiers();
    PlayerControl* control = Player::Instance()->GetControl();
    control->SetPosition(*control->GetPosition() + Vector3(0.0f, 0.0f, WALK_START_DISTANCE));
    Player::Instance()->AddHealth(BENCH_HEALTH);
    SyntheticKeyDown(renderWindow.GetHwnd(), "Up");
    SyntheticMouseButton(renderWindow.GetHwnd(), SyntheticButton::Left, true);
    for (int frame = 0; frame < WARM_UP_FRAMES; frame++)
        Frame();
    return GameWW2::Current() && !GameWW2::Current()->IsAtStartScreen();
}

void StopGame()
{
    CloseRenderWindow();
    theApp.PumpMessagesOnce();
    UseRealClock();
}

std::string GoalLabel(double ratio, double gamePercent, double fps, bool withFps)
{
    auto verdict = [](bool met) { return met ? "met" : "missed"; };
    char label[160];
    int length =
        std::snprintf(label, sizeof(label), "ratio <= %.1f %s, game < %.0f %% %s", RATIO_GOAL,
                      verdict(ratio <= RATIO_GOAL), GAME_PERCENT_GOAL, verdict(gamePercent < GAME_PERCENT_GOAL));
    if (withFps)
        std::snprintf(label + length, sizeof(label) - length, ", %.0f fps %s", FPS_GOAL, verdict(fps >= FPS_GOAL));
    return label;
}

struct FrameTimes {
    double update = 0.0;
    double render = 0.0;
    double floor = 0.0;
    double mainThread = 0.0;
    double floorTriangles = 0.0;
    double frameTriangles = 0.0;
    double soldiersInView = 0.0;
};

void ReportCounters(benchmark::State& state, const FrameTimes& times, int videoMode)
{
    double frames = double(state.iterations());
    double frame = times.update + times.render;
    if (frames == 0.0 || frame <= 0.0 || times.floor <= 0.0)
        return;
    double ratio = frame / times.floor;
    double gamePercent = times.update * 100.0 / frame;
    double fps = frames / frame;
    state.counters["frame_ms"] = frame * 1000.0 / frames;
    state.counters["update_ms"] = times.update * 1000.0 / frames;
    state.counters["render_ms"] = times.render * 1000.0 / frames;
    state.counters["floor_ms"] = times.floor * 1000.0 / frames;
    state.counters["main_cpu_ms"] = times.mainThread * 1000.0 / frames;
    state.counters["ratio"] = ratio;
    state.counters["fps"] = fps;
    state.counters["floor_fps"] = frames / times.floor;
    state.counters["game_percent"] = gamePercent;
    state.counters["floor_triangles"] = times.floorTriangles / frames;
    state.counters["frame_triangles"] = times.frameTriangles / frames;
    state.counters["soldiers_in_view"] = times.soldiersInView / frames;
    state.SetLabel(GoalLabel(ratio, gamePercent, fps, videoMode == FPS_GOAL_VIDEO_MODE));
}

// Each iteration is one frame of the game, its update (the game's own work: the frame step, sound, physics,
// the level and its elements) and its drawing and showing each waited for with glFinish, then the triangles it
// drew drawn and shown again through bare OpenGL, also waited for. The iteration's time is the game's frame.
void LevelFrameInPlay(benchmark::State& state, int videoMode)
{
    static bool started = false;
    if (started) {
        state.SkipWithError("the game starts once per process");
        return;
    }
    started = true;
    BenchGameDirectory directory(DEMO_GAME_DIRECTORY, "WW2", LEVEL);
    if (directory.Path().empty()) {
        state.SkipWithError("no copy of the demo game directory");
        return;
    }
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path());
    if (!StartLevel(videoMode)) {
        state.SkipWithError("level 5 did not start and play");
    } else {
        const gfx::Camera& camera = *RenderWare::Instance()->GetPrimaryCamera()->GetRwCamera();
        const gfx::Raster& target = *camera.GetFrameBuffer();
        BareGlFrame floor(target.GetWidth(), target.GetHeight());
        FrameTimes times;
        for (auto _ : state) {
            AdvanceManualClock(FRAME_COUNTS);
            Clock::time_point start = Clock::now();
            double threadStart = ThreadSeconds();
            theApp.OnIdle(0);
            glFinish();
            Clock::time_point updated = Clock::now();
            theApp.PumpMessagesOnce();
            glFinish();
            Clock::time_point rendered = Clock::now();
            times.mainThread += ThreadSeconds() - threadStart;
            times.frameTriangles += RenderWare::Instance()->GetTriangles();
            floor.Record();
            MainProgram::Instance()->Render();
            floor.Stop();
            glFinish();
            Clock::time_point recorded = Clock::now();
            floor.Draw();
            glFinish();
            Clock::time_point drawn = Clock::now();
            times.update += SecondsBetween(start, updated);
            times.render += SecondsBetween(updated, rendered);
            times.floor += SecondsBetween(recorded, drawn);
            times.floorTriangles += floor.GetTriangleCount();
            times.soldiersInView += SoldiersInView(camera);
            state.SetIterationTime(SecondsBetween(start, rendered));
        }
        ReportCounters(state, times, videoMode);
    }
    StopGame();
    std::filesystem::current_path(previous);
}

const BenchSize* FindSize(const char* name)
{
    for (const BenchSize& size : SIZES)
        if (std::strcmp(size.name, name) == 0)
            return &size;
    return nullptr;
}

// This program again for each size, one after the other, with the same arguments; 0 when every run ended
// with 0.
int RunEachSize(int argc, char** argv)
{
    int result = 0;
    for (const BenchSize& size : SIZES) {
        std::string option = std::string(SIZE_OPTION) + size.name;
        std::vector<char*> args(argv, argv + argc);
        args.push_back(option.data());
        args.push_back(nullptr);
        std::fflush(stdout);
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            result = 1;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless told otherwise, with sound mixed as on a desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> args;
    const char* sizeName = nullptr;
    for (int i = 0; i < argc; i++) {
        if (std::strncmp(argv[i], SIZE_OPTION, std::strlen(SIZE_OPTION)) == 0)
            sizeName = argv[i] + std::strlen(SIZE_OPTION);
        else
            args.push_back(argv[i]);
    }
    if (!sizeName)
        return RunEachSize(argc, argv);
    const BenchSize* size = FindSize(sizeName);
    if (!size) {
        std::fprintf(stderr, "%s: --size is 800x600 or 1024x768\n", argv[0]);
        return 2;
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RegisterBenchmark((std::string("LevelFrameInPlay/") + size->name).c_str(), LevelFrameInPlay,
                                 size->videoMode)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(MEASURED_FRAMES);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
