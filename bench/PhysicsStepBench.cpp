#include "platform/phys/Body.h"
#include "platform/phys/MeshShape.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// A floor of 2 x 2 cells and 200 boxes dropped in a loose grid above it, so that they fall, collide and settle.
class Scene
{
public:
    Scene()
    {
        const float half = 40.0f;
        for (int i = 0; i < 9; ++i)
            vertices.insert(vertices.end(), {-half + half * (i % 3), 0.0f, -half + half * (i / 3)});
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                int32_t a = row * 3 + column, b = a + 1, c = a + 3, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
        phys::MeshData mesh{vertices.data(), 9, indices.data(), 8};
        phys::MeshTree* tree = phys::MeshTree::Build(mesh);
        phys::MeshShape* floorShape = phys::MeshShape::Create(mesh, tree);
        tree->RemoveReference();
        AddBody(floorShape, {0, 0, 0}, 0.0f);
        floorShape->RemoveReference();

        phys::BoxShape* box = phys::BoxShape::Create({0.5f, 0.5f, 0.5f});
        for (int i = 0; i < 200; ++i)
            AddBody(box, {float(i % 10) * 1.2f - 6.0f, 1.0f + float(i / 50) * 1.5f, float(i / 10 % 5) * 1.2f}, 10.0f);
        box->RemoveReference();
    }

    ~Scene() { world->RemoveReference(); }

    phys::World& GetWorld() { return *world; }

private:
    void AddBody(phys::Shape* shape, const phys::Vector4& position, float mass)
    {
        phys::BodyInfo info;
        info.position = position;
        info.SetShapeAndMass(shape, mass);
        phys::Body* body = phys::Body::Create(info);
        world->AddBody(body);
        body->RemoveReference();
    }

    phys::World* world = new phys::World;
    std::vector<float> vertices;
    std::vector<int32_t> indices;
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
