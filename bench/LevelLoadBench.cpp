// Each of the ten levels loaded by the play state, in this process on a copy of the demo game directory,
// against the floor of the same files read through their readers alone: the worlds and models through the
// kit's chunk readers (which read their own textures), the images, animations and sounds through theirs (Ogg
// files read and their headers parsed, as a load leaves their decoding to a thread of its own), every other
// file read whole, each file once. Once with "fastLoading" off and once on, with the collision-mesh
// caches written by a first load that is not measured. The game starts once per process; the levels follow one
// another in it, as the won-mission advance plays them. At the end a table gives each load's time by the
// play state's phases (its "init_" profiler sections; each phase includes the loading bar frames it draws),
// and how long the sounds went on decoding after it (waited for, untimed, before the floor is read).
#include "bench/BenchKit.h"
#include "engine/CAmbrelApp.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/MainProgram.h"
#include "engine/Profiler.h"
#include "engine/RenderWindow.h"
#include "engine/SettingsManager.h"
#include "engine/WW2Parameters.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Stream.h"
#include "platform/gfx/World.h"
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"
#include "sound/SampleManager.h"
#include "sound/WavLoader.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr int LEVEL_COUNT = 10;
constexpr int MEASURED_LOADS = 3;
constexpr double RATIO_GOAL_FAST = 2.0;
constexpr double RATIO_GOAL_FULL = 3.0;
const char* const CONFIGURATION = "data\\config.txt";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A file a load read, with the image search path in force when it was opened.
struct ReadFile {
    std::string name;
    std::string searchPath;
};

std::vector<ReadFile> loadReads;
std::set<std::string> floorReads;

void RecordLoadRead(const char* name, const char* mode)
{
    if (mode[0] == 'r')
        loadReads.push_back({name, gfx::Image::GetSearchPath()});
}

void RecordFloorRead(const char* name, const char* mode)
{
    if (mode[0] == 'r')
        floorReads.insert(name);
}

bool HasExtension(const std::string& name, const std::string& extension)
{
    if (name.size() < extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); i++)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - extension.size() + i])) != extension[i])
            return false;
    return true;
}

// What the readers made, deleted once the floor's time is taken.
struct Products {
    std::vector<std::unique_ptr<gfx::World>> worlds;
    std::vector<gfx::Clump*> clumps;
    std::vector<std::unique_ptr<gfx::Image>> images;
    std::vector<std::unique_ptr<gfx::Animation>> animations;
    std::vector<uint8_t*> sounds;

    ~Products()
    {
        for (gfx::Clump* clump : clumps) {
            gfx::Frame* root = clump->GetFrame();
            clump->SetFrame(nullptr);
            gfx::Frame::DestroyHierarchy(root);
            delete clump;
        }
        for (uint8_t* sound : sounds)
            std::free(sound);
    }
};

void ReadChunkFile(const std::string& name, uint32_t chunk, Products& products)
{
    std::unique_ptr<gfx::Stream> stream(gfx::Stream::OpenRead(name.c_str()));
    if (!stream || !stream->FindChunk(chunk))
        return;
    if (chunk == gfx::CHUNK_WORLD)
        products.worlds.emplace_back(gfx::World::Read(*stream));
    else if (gfx::Clump* clump = gfx::Clump::Read(*stream))
        products.clumps.push_back(clump);
}

void ReadWhole(const std::string& name)
{
    FileSystem* files = FileSystem::Instance();
    File* file = files->OpenRead(name.c_str());
    if (!file)
        return;
    std::vector<char> bytes(size_t(std::max<int64_t>(file->size(), 0)));
    file->read(bytes.data(), int(bytes.size()));
    files->Close(file);
}

void ReadThroughReader(const ReadFile& file, Products& products)
{
    gfx::Image::SetSearchPath(file.searchPath.c_str());
    const std::string& name = file.name;
    if (HasExtension(name, ".bsp")) {
        ReadChunkFile(name, gfx::CHUNK_WORLD, products);
    } else if (HasExtension(name, ".dff")) {
        ReadChunkFile(name, gfx::CHUNK_CLUMP, products);
    } else if (HasExtension(name, ".bmp") || HasExtension(name, ".png")) {
        // The name is the path the search found.
        gfx::Image::SetSearchPath("");
        products.images.emplace_back(gfx::Image::Read(name.c_str()));
    } else if (HasExtension(name, ".anm")) {
        products.animations.emplace_back(gfx::Animation::Read(name.c_str()));
    } else if (HasExtension(name, ".ogg")) {
        // Read and its headers parsed, as a load does before its decoding goes to a thread of its own.
        PcmFormat unused;
        OggLoader().LoadLater(name.c_str(), unused);
    } else if (HasExtension(name, ".wav")) {
        PcmFormat sound;
        if (WavLoader().Load(name.c_str(), sound))
            products.sounds.push_back(sound.data);
    } else {
        ReadWhole(name);
    }
}

// Each file the load read, once, unless a reader before it read it already.
double ReadFloor()
{
    floorReads.clear();
    FileSystem::Instance()->SetOpenListener(RecordFloorRead);
    std::string searchPath = gfx::Image::GetSearchPath();
    Products products;
    Clock::time_point start = Clock::now();
    for (const ReadFile& file : loadReads)
        if (floorReads.count(file.name) == 0)
            ReadThroughReader(file, products);
    double seconds = SecondsSince(start);
    FileSystem::Instance()->SetOpenListener(nullptr);
    gfx::Image::SetSearchPath(searchPath.c_str());
    return seconds;
}

// Milliseconds per phase of the play state's start, in the order the phases first ran.
struct Phases {
    std::vector<std::string> names;
    std::map<std::string, double> milliseconds;

    void Add(const std::string& name, double ms)
    {
        if (milliseconds.count(name) == 0)
            names.push_back(name);
        milliseconds[name] += ms;
    }
};

std::map<std::string, double> InitSections()
{
    std::map<std::string, double> seconds;
    Profiler* profiler = Profiler::Instance();
    for (int i = 0; i < profiler->GetSectionCount(); i++)
        if (profiler->GetSectionName(i).rfind("init_", 0) == 0)
            seconds[profiler->GetSectionName(i)] = profiler->GetTime(i);
    return seconds;
}

// Each benchmark's phases, averaged over its measured loads, in the order the benchmarks ran.
std::vector<std::pair<std::string, Phases>> phaseTable;

// The play state of the level replaces the one before, which is left untimed.
double LoadLevel(int level, Phases* phases = nullptr)
{
    MainProgram* program = MainProgram::Instance();
    program->Exit();
    WW2Parameters::Instance()->level = level;
    program->ChangeState("GameWW2");
    std::map<std::string, double> before = InitSections();
    Clock::time_point start = Clock::now();
    program->SetGame();
    double seconds = SecondsSince(start);
    if (phases) {
        Profiler* profiler = Profiler::Instance();
        for (int i = 0; i < profiler->GetSectionCount(); i++) {
            const std::string name = profiler->GetSectionName(i);
            if (name.rfind("init_", 0) == 0)
                phases->Add(name.substr(5), (profiler->GetTime(i) - before[name]) * 1000.0);
        }
    }
    Clock::time_point decoding = Clock::now();
    SampleManager::Instance()->FinishDecoding();
    if (phases)
        phases->Add("decoding_after", SecondsSince(decoding) * 1000.0);
    return seconds;
}

void PrintPhaseTable()
{
    if (phaseTable.empty())
        return;
    const Phases& first = phaseTable.front().second;
    std::printf("\nPlay state start by phase, ms per load (each phase includes its loading bar frames):\n%-34s",
                "benchmark");
    for (const std::string& name : first.names)
        std::printf(" %*s", int(std::max<size_t>(name.size(), 6)), name.c_str());
    std::printf("\n");
    for (const auto& [benchmarkName, phases] : phaseTable) {
        std::printf("%-34s", benchmarkName.c_str());
        for (const std::string& name : first.names) {
            auto found = phases.milliseconds.find(name);
            double ms = found == phases.milliseconds.end() ? 0.0 : found->second;
            std::printf(" %*.1f", int(std::max<size_t>(name.size(), 6)), ms);
        }
        std::printf("\n");
    }
}

void Configure(bool fastLoading)
{
    std::ofstream(std::filesystem::path("data") / "config.txt")
        << "Project WW2\r\nProjectPath game\\\r\nlevel 1\r\nfastLoading " << (fastLoading ? 1 : 0) << "\r\n";
    SettingsManager::Instance()->Clear();
    SettingsManager::Instance()->LoadSettings(CONFIGURATION);
}

// A first load, not measured, records what the level reads and writes the caches "fastLoading" wants.
void LevelLoad(benchmark::State& state, int level, bool fastLoading)
{
    Configure(fastLoading);
    loadReads.clear();
    FileSystem::Instance()->SetOpenListener(RecordLoadRead);
    LoadLevel(level);
    FileSystem::Instance()->SetOpenListener(nullptr);
    double load = 0.0;
    double floor = 0.0;
    Phases phases;
    for (auto _ : state) {
        double seconds = LoadLevel(level, &phases);
        floor += ReadFloor();
        load += seconds;
        state.SetIterationTime(seconds);
    }
    double loads = double(state.iterations());
    state.counters["load_ms"] = load * 1000.0 / loads;
    state.counters["floor_ms"] = floor * 1000.0 / loads;
    state.counters["ratio"] = load / floor;
    state.counters["files"] = double(loadReads.size());
    double goal = fastLoading ? RATIO_GOAL_FAST : RATIO_GOAL_FULL;
    state.SetLabel(std::string("ratio <= ") + (fastLoading ? "2" : "3") + (load / floor <= goal ? " met" : " missed"));
    for (auto& [name, ms] : phases.milliseconds)
        ms /= loads;
    phaseTable.emplace_back("level " + std::to_string(level) + " fastLoading " + (fastLoading ? "1" : "0"), phases);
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
    BenchGameDirectory directory(DEMO_GAME_DIRECTORY, "WW2", 1);
    if (directory.Path().empty())
        return 1;
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path());
    theApp.InitInstance();
    for (bool fastLoading : {false, true}) {
        for (int level = 1; level <= LEVEL_COUNT; level++) {
            std::string name = "LevelLoad/level:" + std::to_string(level) + "/fastLoading:" + (fastLoading ? "1" : "0");
            benchmark::RegisterBenchmark(name.c_str(), LevelLoad, level, fastLoading)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(MEASURED_LOADS);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintPhaseTable();
    benchmark::Shutdown();
    CloseRenderWindow();
    theApp.PumpMessagesOnce();
    std::filesystem::current_path(previous);
    return 0;
}
