// A frame of 100 bullets in flight over level 5, with the player on foot among them, against 100 bare ray
// casts of the same segments: the ratio shows what the bullets' own rules cost over their world test.
#include "engine/Debug.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "game/CharacterPlayerControl.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/World.h"
#include "platform/phys/Shape.h"
#include "render/MeshExtraction.h"
#include "render/RwFileInterface.h"
#include "render/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;
constexpr float EYE_HEIGHT = 1.7f;
constexpr int FRAMES_PER_ITERATION = 200;

// Level 5's ground and houses as the physics world's one fixed mesh, with the player standing on it.
class Level5Flight
{
public:
    Level5Flight() : previous(std::filesystem::current_path())
    {
        // The paths below are relative to the game directory. The old directory was saved in the
        // initialiser list, before this change.
        std::filesystem::current_path(GAME_DIRECTORY);
        Debug::Instance()->SetLogFile((std::filesystem::temp_directory_path() / "dunmarrow-bullet-bench.txt").c_str());
        FileSystem::Instance()->LoadDataFile("data\\data.dat");
        InstallRwFileInterface();
        projectPath = "game\\";
        qualityName = "High";
        HavokEngine::Instance()->Init();
        World world;
        world.LoadWorld("game\\level05\\objects\\level.bsp", "");
        std::vector<Vector3> vertices;
        std::vector<TriangleIndices> triangles;
        if (world.GetRwWorld() && GetWorldMesh(&world, vertices, triangles)) {
            // The mesh arrays become members because the World and the local vectors end with the
            // constructor, while the shape is used until the engine exits.
            phys::Shape* shape = RigidBodyFactory::CreateMeshShape(vertices, triangles, meshVertices, meshIndices, "");
            RigidBody* body = RigidBodyFactory::CreateFromShape(shape, 0.0f);
            shape->RemoveReference();
            HavokEngine::Instance()->AddRigidBody(body);
            delete body;
            const gfx::BoundingBox& box = world.GetRwWorld()->GetBoundingBox();
            // Starts 10 units above the highest point, over the middle of the level, so that the
            // ray below meets the ground or a roof from above.
            centre = Vector3((box.minimum.x + box.maximum.x) * 0.5f, box.maximum.y + 10.0f,
                             (box.minimum.z + box.maximum.z) * 0.5f);
        }
        RaycastResult ground;
        // With the level's top at 20 the ray starts at 30; ground at 3 puts the centre at 4.7. If
        // nothing is hit, the centre stays where it was.
        if (Raycaster::Instance()->CastRay(centre, centre - Vector3(0.0f, 1000.0f, 0.0f), ground))
            centre = ground.point + Vector3(0.0f, EYE_HEIGHT, 0.0f);
        player = std::make_unique<CharacterPlayerControl>();
        player->SetPosition(centre + Vector3(0.0f, 0.0f, 5.0f));
        Player::Instance()->SetControl(player.get());
        ProjectileManager::Instance()->Init();
    }

    // Takes things down roughly in reverse. The control is withdrawn before the player is
    // destroyed, and the mesh arrays are freed after the physics engine has exited, as its shape
    // was built on them.
    ~Level5Flight()
    {
        ProjectileManager::Instance()->Exit();
        Player::Instance()->SetControl(nullptr);
        player.reset();
        HavokEngine::Instance()->Exit();
        delete[] meshVertices;
        delete[] meshIndices;
        RestoreRwFileInterface();
        FileSystem::Instance()->CloseDataFile();
        std::filesystem::current_path(previous);
    }

    // A fan of shots all round from near the player, each already some way along its path, a few of them
    // low enough to reach the ground.
    void Fire(std::vector<Vector3>& from, std::vector<Vector3>& to) const
    {
        from.clear();
        to.clear();
        for (int i = 0; i < ProjectileManager::BULLET_COUNT; i++) {
            // Shares one full turn evenly among the bullets. With 100 of them, bullet 47 points
            // 169.2 degrees round, tilts down by 0.04 before normalising and starts 17 units out.
            float turn = float(i) * 2.0f * 3.14159265f / ProjectileManager::BULLET_COUNT;
            Vector3 direction(std::sin(turn), -0.02f * float(i % 5), std::cos(turn));
            // The downward tilt makes the vector slightly longer than 1. Normalising keeps the
            // start distances and segment lengths exact.
            direction.Normalize();
            ProjectileInfo info;
            info.muzzlePosition = centre + direction * float(i % 30);
            info.muzzleDirection = direction;
            info.speed = 80.0f;
            // Half a second is 30 frames, far more than the single Update each fan gets, so no
            // bullet reaches its lifetime while timed.
            info.lifetime = 0.5f;
            info.tracer = false;
            ProjectileManager::Instance()->AddBullet(info);
            from.push_back(info.muzzlePosition);
            // The stretch a bullet covers in one frame at its starting speed: 80 / 60, about 1.33
            // units. The bare casts therefore test the same path as the bullets' first step.
            to.push_back(info.muzzlePosition + direction * (info.speed * FRAME));
        }
    }

private:
    std::filesystem::path previous;
    Vector3* meshVertices = nullptr;
    TriangleIndices* meshIndices = nullptr;
    Vector3 centre;
    std::unique_ptr<CharacterPlayerControl> player;
};

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times 200 frames of 100 bullets and 200 times the 100 casts of their segments.
void BulletFrame100OverBareRayCasts(benchmark::State& state)
{
    // Built outside the loop, so loading the level is not part of the measured time.
    Level5Flight level;
    std::vector<Vector3> from;
    std::vector<Vector3> to;
    double bullets = 0.0;
    double casts = 0.0;
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES_PER_ITERATION; frame++) {
            // Init and Fire run before the clock is read, so preparing the fan counts towards
            // neither sum. Each frame gets a new fan, so Update is timed on a bullet's first step.
            ProjectileManager::Instance()->Init();
            level.Fire(from, to);
            auto start = std::chrono::steady_clock::now();
            ProjectileManager::Instance()->Update(FRAME);
            bullets += Milliseconds(start);
            // Restarted so the casts do not include the bullets' time. Both are measured in the
            // same frame, one after the other, so slow drifts in machine speed affect them about
            // equally.
            start = std::chrono::steady_clock::now();
            for (size_t i = 0; i < from.size(); i++) {
                RaycastResult hit;
                // Keeps the compiler from dropping a cast whose result is not used.
                benchmark::DoNotOptimize(Raycaster::Instance()->CastRay(from[i], to[i], hit, false));
            }
            casts += Milliseconds(start);
        }
    }
    // Five iterations of 200 frames make 1000, the divisor for both averages. The ratio needs
    // none, as both sums cover the same frames: 3 ms of bullets over 2.4 ms of casts gives 1.25.
    double frames = double(state.iterations()) * FRAMES_PER_ITERATION;
    state.counters["bullets_ms_per_frame"] = bullets / frames;
    state.counters["casts_ms_per_frame"] = casts / frames;
    // Must stay under 1.5.
    state.counters["ratio"] = casts > 0.0 ? bullets / casts : 0.0;
}

} // namespace

// The iteration count is fixed instead of chosen by the library. The time the library reports also
// covers Init and Fire, so the counters are the figures to compare.
BENCHMARK(BulletFrame100OverBareRayCasts)->Unit(benchmark::kMillisecond)->Iterations(5);
