// Soldiers looking out for the player behind a wall: 50 in view, each casting its line of sight and its ground
// line an update (without a render world the ground line ends at once), timed against 100 bare ray casts over
// the same physics world. The counter "ratio" gives the soldiers' time over the bare casts' (aim: at most 2).
// The soldiers stand without their models: only their behaviour is timed.
#include "elements/EnemySoldier.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int SOLDIERS = 50;
constexpr int UPDATES = 200;

class StandingPlayer : public PlayerControl
{
public:
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    void Reset() override {}
    void Render() override {}
    void Update(float /*dt*/) override {}
    void ApplyCamera(Frame& /*cameraFrame*/) override {}
    bool HitTest(const Vector3& /*from*/, const Vector3& /*to*/, RaycastResult* /*out*/) override { return false; }
    bool OnInput(float /*dt*/) override { return true; }
    const char* GetClassName() const override { return "StandingPlayer"; }
    intptr_t OnMessage(int /*message*/, const void* /*data*/) override { return 0; }
};

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SoldiersLookingOutOverBareCasts(benchmark::State& state)
{
    HavokEngine::Instance()->Init();
    StandingPlayer player;
    player.SetPosition(Vector3(0.0f, 1.7f, 0.0f));
    Player::Instance()->SetControl(&player);
    std::unique_ptr<RigidBody> ground(RigidBodyFactory::CreateBox(Vector3(0.0f, -0.5f, 0.0f), {200, 1, 200}, 0));
    std::unique_ptr<RigidBody> wall(RigidBodyFactory::CreateBox(Vector3(0.0f, 1.5f, 0.0f), {4, 3, 4}, 0));
    HavokEngine::Instance()->AddRigidBody(ground.get());
    HavokEngine::Instance()->AddRigidBody(wall.get());
    std::vector<std::unique_ptr<EnemySoldier>> soldiers;
    std::vector<Vector3> eyes;
    for (int i = 0; i < SOLDIERS; ++i) {
        float angle = 6.2831853f * float(i) / float(SOLDIERS);
        auto soldier = std::make_unique<EnemySoldier>();
        soldier->SetPosition(Vector3(15.0f * std::sin(angle), 0.0f, 15.0f * std::cos(angle)));
        eyes.push_back(soldier->GetStartPosition() + Vector3(0.0f, 1.6f, 0.0f));
        soldiers.push_back(std::move(soldier));
    }
    double soldierTime = 0.0, bareTime = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int update = 0; update < UPDATES; ++update)
            for (auto& soldier : soldiers)
                soldier->Update(1.0f / 60.0f);
        soldierTime += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        RaycastResult result;
        for (int update = 0; update < UPDATES; ++update)
            for (int cast = 0; cast < 2 * SOLDIERS; ++cast)
                benchmark::DoNotOptimize(Raycaster::Instance()->CastRay(eyes[size_t(cast / 2)],
                                                                        Vector3(0.0f, 0.5f + cast % 2, 0.0f), result));
        bareTime += Milliseconds(start);
    }
    double updates = double(state.iterations()) * UPDATES;
    state.counters["soldiers_ms_per_update"] = soldierTime / updates;
    state.counters["bare_ms_per_100_casts"] = bareTime / updates;
    state.counters["ratio"] = bareTime > 0.0 ? soldierTime / bareTime : 0.0;
    soldiers.clear();
    Player::Instance()->SetControl(nullptr);
    HavokEngine::Instance()->RemoveRigidBody(wall.get());
    HavokEngine::Instance()->RemoveRigidBody(ground.get());
    HavokEngine::Instance()->Exit();
}

} // namespace

BENCHMARK(SoldiersLookingOutOverBareCasts)->Unit(benchmark::kMillisecond)->Iterations(3);
