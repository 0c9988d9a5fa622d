#include "bench/BenchKit.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <benchmark/benchmark.h>

namespace
{

// The bench floor and 200 boxes dropped in a loose grid above it, so that they fall, collide and settle.
class Scene
{
public:
    Scene()
    {
        AddBenchFloor(world, floor);
        phys::BoxShape* box = phys::BoxShape::Create({0.5f, 0.5f, 0.5f});
        for (int i = 0; i < 200; ++i)
            AddBenchBody(world, box,
                         {float(i % 10) * 1.2f - 6.0f, 1.0f + float(i / 50) * 1.5f, float(i / 10 % 5) * 1.2f}, 10.0f);
        box->RemoveReference();
    }

    ~Scene() { world->RemoveReference(); }

    phys::World& GetWorld() { return *world; }

private:
    BenchFloor floor;
    phys::World* world = new phys::World;
};

// One 1/60 s step of 200 boxes, measured over the first two simulated seconds (falling and piling up).
void PhysicsStep200Bodies(benchmark::State& state)
{
    Scene* scene = new Scene;
    int steps = 0;
    for (auto _ : state) {
        if (steps == 120) {
            state.PauseTiming();
            delete scene;
            scene = new Scene;
            steps = 0;
            state.ResumeTiming();
        }
        scene->GetWorld().Step(1.0f / 60.0f);
        ++steps;
    }
    delete scene;
}

} // namespace

BENCHMARK(PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);
