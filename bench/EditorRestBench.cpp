// The editor over a game that waits for its player or developer: level 5's start screen, the pause menu and the
// level held still by the objects browser, each left alone after the input that brought it. The game runs its own
// paced loop, as it does on a desktop; each phase gives the processor time of all the game's threads (the
// software renderer's included) per second of wall time, and the frames it drew per second.
#include "bench/BenchKit.h"
#include "engine/CAmbrelApp.h"
#include "engine/GameState.h"
#include "engine/MainProgram.h"
#include "engine/RenderWindow.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/app/FrameWnd.h"
#include "platform/app/Overlay.h"
#include "platform/app/Wnd.h"
#include "platform/os/SyntheticInput.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{

// Past the second after the last input in which the game still draws at its working rate.
constexpr double SETTLE_SECONDS = 1.5;
constexpr double MEASURED_SECONDS = 5.0;
constexpr double KEY_SECONDS = 0.3;
constexpr double GOAL_CORES = 1.0 / 3.0;

double ProcessorSeconds()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9;
}

// Left alone: the cores used and the frames drawn per second; false when the game ended.
bool Rest(benchmark::State& state, const char* phase)
{
    if (theApp.RunPaced(SETTLE_SECONDS) < 0)
        return false;
    double cpu = ProcessorSeconds();
    int frames = theApp.RunPaced(MEASURED_SECONDS);
    if (frames < 0)
        return false;
    double cores = (ProcessorSeconds() - cpu) / MEASURED_SECONDS;
    state.counters[std::string(phase) + "_cores"] = cores;
    state.counters[std::string(phase) + "_fps"] = frames / MEASURED_SECONDS;
    if (cores > GOAL_CORES)
        state.SetLabel(std::string("over a third of a core: ") + phase);
    return true;
}

// A key held as a player holds it, to the game's window.
void Tap(const char* key)
{
    SyntheticKeyDown(renderWindow.GetHwnd(), key);
    theApp.RunPaced(KEY_SECONDS);
    SyntheticKeyUp(renderWindow.GetHwnd(), key);
    theApp.RunPaced(KEY_SECONDS);
}

// Opens the frame's menu and clicks its item, both named as shown.
bool ChooseMenuItem(const char* menu, const char* item)
{
    CFrameWnd* frame = CFrameWnd::GetActiveFrame();
    for (const char* text : {menu, item}) {
        RECT rect;
        if (!frame || !Overlay::FindMenuItem(frame, text, rect))
            return false;
        HWND window = frame->GetSafeHwnd();
        SyntheticMouseMove(window, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - MENU_STRIP_HEIGHT);
        theApp.RunPaced(KEY_SECONDS);
        SyntheticMouseButton(window, SyntheticButton::Left, true);
        theApp.RunPaced(KEY_SECONDS);
        SyntheticMouseButton(window, SyntheticButton::Left, false);
        theApp.RunPaced(KEY_SECONDS);
    }
    return true;
}

template <class State> bool Runs()
{
    return dynamic_cast<State*>(MainProgram::Instance()->GetCurrentState()) != nullptr;
}

void EditorAtRest(benchmark::State& state)
{
    BenchGameDirectory directory(DEMO_GAME_DIRECTORY, "WW2", 5);
    if (directory.Path().empty()) {
        state.SkipWithError("no game directory");
        return;
    }
    std::ofstream(directory.Path() / "data" / "config.txt", std::ios::app) << "editor 1\r\n";
    // The editor's windows remember their places: not in the user's own file.
    setenv("XDG_CONFIG_HOME", (directory.Path() / "config").c_str(), 1);
    if (chdir(directory.Path().c_str()) != 0 || !theApp.InitInstance()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (!Rest(state, "start_screen"))
            break;
        Tap("Space");
        Tap("Escape");
        if (!Runs<GameWW2Menu>() || !Rest(state, "pause_menu"))
            break;
        // The first item resumes play.
        Tap("Return");
        if (!Runs<GameWW2>())
            break;
        Tap("F10");
        if (!ChooseMenuItem("Edit", "Objects Browser") || !Rest(state, "held_level"))
            break;
        state.SetIterationTime(3 * (SETTLE_SECONDS + MEASURED_SECONDS));
    }
    if (!state.counters.count("held_level_cores"))
        state.SkipWithError("the game did not reach every phase");
    CloseRenderWindow();
    while (theApp.PumpMessagesOnce()) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless told otherwise, with sound mixed as on a desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("EditorAtRest/level05", EditorAtRest)
        ->UseManualTime()
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
