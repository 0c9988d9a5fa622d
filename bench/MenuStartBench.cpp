// The time from a process start of the game to the menu's first frame on screen, on a copy of the demo game
// directory whose configuration starts the menu. Each start is a new process: this program runs itself again as
// the game (the same libraries, linked the same way), which starts as the game does, draws the menu's first frame
// and then tells the bench through a pipe; its shutdown is not timed. Once with Mesa's shader cache empty at
// every start, as on a fresh machine, and once with the cache a start before it left.
#include "bench/BenchKit.h"
#include "engine/CAmbrelApp.h"
#include "engine/GameState.h"
#include "engine/MainProgram.h"
#include "engine/RenderWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int STARTS = 5;
constexpr double GOAL_SECONDS = 0.5;
const char* const CHILD_FLAG = "--menu-child";

// In the started process: the game up to the menu's first frame, a byte down the pipe, then a normal shutdown.
int RunAsGame(const char* directory, int pipe)
{
    if (chdir(directory) != 0)
        return 2;
    if (!theApp.InitInstance())
        return 3;
    // An idle call, then the paint it asked for: the frame is on screen.
    theApp.RunFrames(1);
    GameState* state = MainProgram::Instance()->GetCurrentState();
    bool shown = state && state->IsInitialised();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    double cpuSeconds = shown ? double(cpu.tv_sec) + double(cpu.tv_nsec) * 1e-9 : -1.0;
    if (write(pipe, &cpuSeconds, sizeof cpuSeconds) != sizeof cpuSeconds)
        return 4;
    CloseRenderWindow();
    while (theApp.PumpMessagesOnce()) {
    }
    return shown ? 0 : 5;
}

struct Start {
    double seconds = -1.0;
    // The processor time of all the game's threads up to the frame: what a busy machine changes least.
    double cpuSeconds = -1.0;
};

// From before the fork to the started game's word that its first frame is shown; negative seconds on failure.
Start StartGame(const std::filesystem::path& directory, const std::filesystem::path& shaderCache)
{
    int pipes[2];
    if (pipe(pipes) != 0)
        return {};
    // Everything the child needs is made before the fork: between fork and exec only system calls are safe.
    std::string pipeText = std::to_string(pipes[1]);
    std::string cacheSetting = "MESA_SHADER_CACHE_DIR=" + shaderCache.string();
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::string_view(*entry).rfind("MESA_SHADER_CACHE_DIR=", 0) != 0)
            environment.push_back(*entry);
    }
    environment.push_back(cacheSetting.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>("menu_start_bench"), const_cast<char*>(CHILD_FLAG),
                         const_cast<char*>(directory.c_str()), pipeText.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        execve("/proc/self/exe", arguments, environment.data());
        _exit(98);
    }
    close(pipes[1]);
    Start result;
    bool told = child > 0 && read(pipes[0], &result.cpuSeconds, sizeof result.cpuSeconds) == sizeof result.cpuSeconds;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(pipes[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    if (!told || result.cpuSeconds < 0.0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return result;
}

void MenuStart(benchmark::State& state, bool emptyShaderCache)
{
    BenchGameDirectory directory(DEMO_GAME_DIRECTORY, "WW2Menu", 1);
    std::filesystem::path caches = directory.Path() / "shader-caches";
    std::filesystem::path kept = caches / "kept";
    std::error_code ignored;
    std::filesystem::create_directories(kept, ignored);
    if (directory.Path().empty() || (!emptyShaderCache && StartGame(directory.Path(), kept).seconds < 0.0)) {
        state.SkipWithError("the game did not start");
        return;
    }
    double total = 0.0;
    double cpu = 0.0;
    double slowest = 0.0;
    int starts = 0;
    for (auto _ : state) {
        std::filesystem::path cache = emptyShaderCache ? caches / ("empty" + std::to_string(starts)) : kept;
        std::filesystem::create_directories(cache, ignored);
        Start start = StartGame(directory.Path(), cache);
        if (start.seconds < 0.0) {
            state.SkipWithError("the game did not show the menu");
            return;
        }
        state.SetIterationTime(start.seconds);
        total += start.seconds;
        cpu += start.cpuSeconds;
        slowest = std::max(slowest, start.seconds);
        starts++;
    }
    state.counters["first_frame_ms"] = total * 1000.0 / starts;
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["cpu_ms"] = cpu * 1000.0 / starts;
    state.SetLabel(std::string("first frame < 0.5 s ") + (slowest < GOAL_SECONDS ? "met" : "missed"));
}

} // namespace

int main(int argc, char** argv)
{
    // Headless unless told otherwise, with sound mixed as on a desktop.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc == 4 && std::strcmp(argv[1], CHILD_FLAG) == 0)
        return RunAsGame(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (bool emptyShaderCache : {true, false}) {
        std::string name = std::string("MenuStart/shaderCache:") + (emptyShaderCache ? "empty" : "kept");
        benchmark::RegisterBenchmark(name.c_str(), MenuStart, emptyShaderCache)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(STARTS);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
