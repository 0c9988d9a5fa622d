// Stepping 500 boxes on a mesh floor through the physics kit and through the bare library underneath it, with
// the kit's contact settings mirrored, so that the ratio shows what the kit's own bookkeeping costs.
#include "platform/phys/Body.h"
#include "platform/phys/MeshShape.h"
#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <btBulletDynamicsCommon.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

constexpr int BODY_COUNT = 500;
constexpr int STEPS_PER_SCENE = 120; // two simulated seconds: falling, colliding and piling up
constexpr float STEP = 1.0f / 60.0f;
constexpr float FLOOR_HALF = 40.0f;

struct FloorMesh {
    FloorMesh()
    {
        for (int i = 0; i < 9; ++i)
            vertices.insert(vertices.end(),
                            {-FLOOR_HALF + FLOOR_HALF * (i % 3), 0.0f, -FLOOR_HALF + FLOOR_HALF * (i / 3)});
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                int32_t a = row * 3 + column, b = a + 1, c = a + 3, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        }
    }

    std::vector<float> vertices;
    std::vector<int32_t> indices;
};

btVector3 BoxPosition(int i)
{
    return btVector3(float(i % 10) * 1.2f - 6.0f, 1.0f + float(i / 100) * 1.5f, float(i / 10 % 10) * 1.2f - 6.0f);
}

class KitScene
{
public:
    explicit KitScene(const FloorMesh& floor)
    {
        phys::MeshData mesh{floor.vertices.data(), 9, floor.indices.data(), 8};
        phys::MeshTree* tree = phys::MeshTree::Build(mesh);
        phys::MeshShape* floorShape = phys::MeshShape::Create(mesh, tree);
        tree->RemoveReference();
        AddBody(floorShape, {0, 0, 0, 0}, 0.0f);
        floorShape->RemoveReference();
        phys::BoxShape* box = phys::BoxShape::Create({0.5f, 0.5f, 0.5f, 0.0f});
        for (int i = 0; i < BODY_COUNT; ++i) {
            btVector3 p = BoxPosition(i);
            AddBody(box, {p.x(), p.y(), p.z(), 0.0f}, 10.0f);
        }
        box->RemoveReference();
    }

    ~KitScene() { world->RemoveReference(); }

    void Step() { world->Step(STEP); }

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
};

class BulletScene
{
public:
    explicit BulletScene(FloorMesh& floor)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorArray(8, floor.indices.data(), 12, 9, floor.vertices.data(), 12), floorShape(&floorArray, true),
          boxShape(btVector3(0.5f, 0.5f, 0.5f))
    {
        configuration.setConvexConvexMultipointIterations(3, 3);
        world.setGravity(btVector3(0, -9.8f, 0));
        floorShape.setMargin(0.02f);
        boxShape.initializePolyhedralFeatures();
        AddBody(&floorShape, btVector3(0, 0, 0), 0.0f);
        for (int i = 0; i < BODY_COUNT; ++i)
            AddBody(&boxShape, BoxPosition(i), 10.0f);
    }

    ~BulletScene()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    void Step() { world.stepSimulation(STEP, 0, STEP); }

private:
    void AddBody(btCollisionShape* shape, const btVector3& position, float mass)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = 0.5f;
        info.m_restitution = 0.4f;
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btTriangleIndexVertexArray floorArray;
    btBvhTriangleMeshShape floorShape;
    btBoxShape boxShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

template <typename Scene> double TimeSteps(FloorMesh& floor)
{
    Scene scene(floor);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS_PER_SCENE; ++i)
        scene.Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs both scenes for two simulated seconds; the counters give the time per step of each
// and the kit's time over the bare library's.
void PhysicsStep500BodiesKitOverBullet(benchmark::State& state)
{
    FloorMesh floor;
    double kit = 0.0, bullet = 0.0;
    for (auto _ : state) {
        kit += TimeSteps<KitScene>(floor);
        bullet += TimeSteps<BulletScene>(floor);
    }
    double steps = double(state.iterations()) * STEPS_PER_SCENE;
    state.counters["kit_ms_per_step"] = kit / steps;
    state.counters["bullet_ms_per_step"] = bullet / steps;
    state.counters["ratio"] = bullet > 0.0 ? kit / bullet : 0.0;
}

} // namespace

BENCHMARK(PhysicsStep500BodiesKitOverBullet)->Unit(benchmark::kMillisecond)->Iterations(3);
