// 256 explosion effects through the explosion manager (its update, its ordering table handed to the render
// engine) against the same animated billboards kept in a plain list, updated and sorted by camera distance
// with a full sort. No camera is current, so both draw nothing: the ratio is the manager's bookkeeping.
#include "game/ExplosionManager.h"
#include "render/AnimatedBillboard.h"
#include "render/RenderEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace
{

constexpr int EFFECT_COUNT = 256;
constexpr int FRAMES = 60; // 0.6 s: every effect still runs
constexpr float FRAME_TIME = 0.01f;

// Sixteen effects to a row along x, each row 3 units farther in z, with heights cycling through 0
// to 3. Effect 37 has column 5 and row 2, so it lands at (-6, 2, 11); no two of the 256 share a
// place.
Vector3 Place(int i)
{
    return Vector3(float(i % 16) * 2.0f - 16.0f, float(i / 16 % 4), float(i / 16) * 3.0f + 5.0f);
}

int TypeOf(int i)
{
    const int types[] = {EFFECT_TANK_EXPLOSION, EFFECT_GROUND_EXPLOSION, EFFECT_FLAMES};
    return types[i % 3];
}

// Milliseconds for adding all the effects and running every frame; Init comes before the clock
// starts.
double TimeManager()
{
    ExplosionManager* manager = ExplosionManager::Instance();
    RenderEngine engine;
    manager->Init();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < EFFECT_COUNT; i++)
        manager->AddEffect(TypeOf(i), Place(i), 2.0f);
    for (int frame = 0; frame < FRAMES; frame++) {
        manager->Update(FRAME_TIME);
        manager->Render(&engine);
        engine.Render();
    }
    double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The clock has been read by now, so Exit is not counted. The manager is one shared instance,
    // so each call must pair Init with Exit before the next.
    manager->Exit();
    return milliseconds;
}

// Creating the billboards is timed, as AddEffect is for the manager; their destruction follows the
// last clock reading.
double TimePlainList()
{
    RenderEngine engine;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<AnimatedBillboard>> billboards;
    for (int i = 0; i < EFFECT_COUNT; i++) {
        auto billboard = std::make_unique<AnimatedBillboard>();
        billboard->Init(nullptr, 5, 2);
        billboard->SetPosition(Place(i));
        billboard->SetSize(2.0f);
        billboard->SetGrid(8, 8);
        billboard->frameCount = 56;
        billboard->speed = 40.0f;
        billboard->SetFrame(0);
        billboards.push_back(std::move(billboard));
    }
    // Kept outside the loop so that clear() leaves its capacity for the next frame. The raw
    // pointers stay valid because billboards is not changed after it is filled.
    std::vector<std::pair<float, AnimatedBillboard*>> sorted;
    for (int frame = 0; frame < FRAMES; frame++) {
        sorted.clear();
        for (auto& billboard : billboards) {
            billboard->Update(FRAME_TIME);
            sorted.emplace_back(billboard->GetCameraDistance(), billboard.get());
        }
        // Farthest first: distances 5, 20, 11 become 20, 11, 5.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (auto& [distance, billboard] : sorted)
            engine.Add(billboard);
        engine.Render();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ExplosionManager256EffectsOverPlainList(benchmark::State& state)
{
    double manager = 0.0, plain = 0.0;
    for (auto _ : state) {
        manager += TimeManager();
        plain += TimePlainList();
    }
    // 20 iterations of 60 frames give 1200, so the per-frame figures also carry a share of the
    // set-up.
    double frames = double(state.iterations()) * FRAMES;
    state.counters["manager_ms_per_frame"] = manager / frames;
    state.counters["plain_ms_per_frame"] = plain / frames;
    // Below 1 the manager is the cheaper of the two.
    state.counters["ratio"] = plain > 0.0 ? manager / plain : 0.0;
}

} // namespace

BENCHMARK(ExplosionManager256EffectsOverPlainList)->Unit(benchmark::kMillisecond)->Iterations(20);
