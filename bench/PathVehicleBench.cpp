// A frame of 10 trucks and 2 tanks driving their routes over flat ground against the physics step of the same
// world: the ratio shows what the vehicles' own driving costs over the physics they move.
#include "elements/Tank.h"
#include "elements/Truck.h"
#include "engine/AsciiSerializer.h"
#include "engine/Debug.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/String.h"
#include "game/ExplosionManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "render/RwFileInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_ITERATION = 300;
constexpr int TRUCKS = 10;
constexpr int TANKS = 2;

// A square route of 40 units a side about the point, driven from the first frame.
std::string Route(const char* section, int type, float x, float z)
{
    // The fifth point repeats the first and closes the square. From (-90, -60) the route runs to
    // (-50, -60), (-50, -20), (-90, -20) and back. The returned std::string copies the characters
    // before the formatted temporary goes away.
    return FormatString("[%s] \"v\"\n{\n\"Start State\" 1\n\"Start Position\" %f 0 %f\n\"type\" %d\n"
                        "[patrol path] \"Unknown\"\n{\n\"count\" 5\n\"point 0000\" %f 0 %f\n\"point 0001\" %f 0 %f\n"
                        "\"point 0002\" %f 0 %f\n\"point 0003\" %f 0 %f\n\"point 0004\" %f 0 %f\n}\n}\n",
                        section, x, z, type, x, z, x + 40.0f, z, x + 40.0f, z + 40.0f, x, z + 40.0f, x, z)
        .c_str();
}

// Sets up an element from listing text. The serializer reads from an open File, so the text goes
// through a temporary file, which each call overwrites.
void Read(GameElement& element, const std::string& text)
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / "dunmarrow-vehicle-bench.txt";
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the file is opened for reading.
    std::ofstream(file, std::ios::binary) << text;
    File* listing = FileSystem::Instance()->OpenReadText(file.c_str());
    AsciiSerializer serializer(listing, false);
    element.Serialize(&serializer, "v");
    FileSystem::Instance()->Close(listing);
}

class Convoy
{
public:
    // Remembers the working directory before changing it, then brings up files, physics and
    // explosions before the ground and the vehicles are made. The destructor undoes this in
    // roughly the reverse order.
    Convoy() : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(GAME_DIRECTORY);
        Debug::Instance()->SetLogFile((std::filesystem::temp_directory_path() / "dunmarrow-vehicle-bench.log").c_str());
        FileSystem::Instance()->LoadDataFile("data\\data.dat");
        InstallRwFileInterface();
        projectPath = "game\\";
        texturePath = "texturesHigh\\";
        HavokEngine::Instance()->Init();
        ExplosionManager::Instance()->Init();
        ground.reset(RigidBodyFactory::CreateBox(Vector3(0.0f, -0.5f, 0.0f), Vector3(400.0f, 1.0f, 400.0f), 0.0f));
        HavokEngine::Instance()->AddRigidBody(ground.get());
        for (int i = 0; i < TRUCKS; ++i) {
            vehicles.push_back(std::make_unique<Truck>());
            // The trucks start 18 apart, from x = -90 to x = 72, and go through the kinds in turn.
            // The squares are 40 wide, so neighbouring routes overlap.
            Read(*vehicles.back(), Route("Truck", i % Truck::KIND_COUNT, -90.0f + 18.0f * float(i), -60.0f));
        }
        for (int i = 0; i < TANKS; ++i) {
            vehicles.push_back(std::make_unique<Tank>());
            // The tanks' squares span x from -40 to 0 and from 10 to 50, at z from 20 to 60, clear
            // of the trucks' routes, which end at z = -20.
            Read(*vehicles.back(), Route("Tank", 0, -40.0f + 50.0f * float(i), 20.0f));
        }
    }

    ~Convoy()
    {
        // The vehicles go first, while the physics and the explosion manager still run. The ground
        // is taken out of the engine before it is freed, because the engine was handed a bare
        // pointer to it.
        vehicles.clear();
        HavokEngine::Instance()->RemoveRigidBody(ground.get());
        ground.reset();
        ExplosionManager::Instance()->Exit();
        HavokEngine::Instance()->Exit();
        RestoreRwFileInterface();
        FileSystem::Instance()->CloseDataFile();
        std::filesystem::current_path(previous);
    }

    void Drive()
    {
        // Only the vehicles' own updates run here; the caller steps the physics separately so that
        // the two can be timed apart.
        for (const std::unique_ptr<GameElement>& vehicle : vehicles)
            vehicle->Update(FRAME);
    }

private:
    std::filesystem::path previous;
    std::unique_ptr<RigidBody> ground;
    std::vector<std::unique_ptr<GameElement>> vehicles;
};

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times 300 frames of the vehicles' updates and the physics steps between them.
void ConvoyFrameOverPhysicsStep(benchmark::State& state)
{
    // Built once outside the loop, so loading is not timed and later iterations carry on from
    // where the vehicles have got to.
    Convoy convoy;
    double driving = 0.0;
    double stepping = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES_PER_ITERATION; ++frame) {
            auto start = std::chrono::steady_clock::now();
            convoy.Drive();
            driving += Milliseconds(start);
            start = std::chrono::steady_clock::now();
            HavokEngine::Instance()->Step(FRAME);
            stepping += Milliseconds(start);
        }
    }
    // With 3 iterations this is 900 frames, or 15 simulated seconds.
    double frames = double(state.iterations()) * FRAMES_PER_ITERATION;
    state.counters["vehicles_ms_per_frame"] = driving / frames;
    state.counters["step_ms_per_frame"] = stepping / frames;
    state.counters["ratio"] = stepping > 0.0 ? driving / stepping : 0.0;
}

} // namespace

BENCHMARK(ConvoyFrameOverPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(3);
