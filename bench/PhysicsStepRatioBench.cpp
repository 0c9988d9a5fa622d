// Stepping 500 boxes on a mesh floor through the physics kit and through the bare library underneath it, with
// the kit's contact settings mirrored, so that the ratio shows what the kit's own bookkeeping costs.
#include "bench/BenchKit.h"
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

btVector3 BoxPosition(int i)
{
    // Layers of 10 by 10 boxes, 1.2 apart sideways and 1.5 in height, five layers for 500 boxes.
    // Box 237 is in column 7, row 3, layer 2, which gives (2.4, 4.0, -2.4). Both scenes use this,
    // so they start from the same layout.
    return btVector3(float(i % 10) * 1.2f - 6.0f, 1.0f + float(i / 100) * 1.5f, float(i / 10 % 10) * 1.2f - 6.0f);
}

class KitScene
{
public:
    explicit KitScene(const BenchFloor& floor)
    {
        AddBenchFloor(world, floor);
        phys::BoxShape* box = phys::BoxShape::Create({0.5f, 0.5f, 0.5f, 0.0f});
        for (int i = 0; i < BODY_COUNT; ++i) {
            btVector3 p = BoxPosition(i);
            AddBenchBody(world, box, {p.x(), p.y(), p.z(), 0.0f}, 10.0f);
        }
        // Gives up the scene's own reference to the shape, which it needs only while making the
        // bodies.
        box->RemoveReference();
    }

    ~KitScene() { world->RemoveReference(); }

    void Step() { world->Step(STEP); }

private:
    phys::World* world = new phys::World;
};

class BulletScene
{
public:
    // The vertex array keeps pointers into the floor's indices and vertices without copying them,
    // so the floor must outlive the scene.
    explicit BulletScene(BenchFloor& floor)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          floorArray(8, floor.indices.data(), 12, 9, floor.vertices.data(), 12), floorShape(&floorArray, true),
          boxShape(btVector3(0.5f, 0.5f, 0.5f))
    {
        // Applies to convex pairs: up to 3 extra perturbed queries are made while a contact has
        // fewer than 3 points.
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
        // The world holds bare pointers, and the bodies, declared last, are destroyed before it,
        // so they have to be taken out first.
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    // With 0 substeps Bullet advances by exactly the time given, in one step, without gathering
    // leftover time or interpolating.
    void Step() { world.stepSimulation(STEP, 0, STEP); }

private:
    void AddBody(btCollisionShape* shape, const btVector3& position, float mass)
    {
        btVector3 inertia(0, 0, 0);
        // Zero mass makes a static body. The floor must skip the inertia call, which a triangle
        // mesh shape does not support.
        if (mass > 0.0f)
            shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the body starts from the transform set in the next line.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = 0.5f;
        info.m_restitution = 0.4f;
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    // The order matters: the dispatcher uses the configuration, the world uses the four members
    // above it, and the floor shape uses the array.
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

template <typename Scene> double TimeSteps(BenchFloor& floor)
{
    // Built before the clock starts and destroyed after the result is computed, so only the 120
    // steps are timed.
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
    // One floor serves both scenes, so they step over the same mesh.
    BenchFloor floor;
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
