/*
 * Checks what the physics world answers to queries: the bodies and phantoms a phantom overlaps,
 * what a ray hits first, and what a shape meets when swept. The fixture owns the world and its
 * helpers fill it with boxes and shape phantoms at known places, so that the expected hits can be
 * worked out by hand. Phantoms occupy space and can be hit, but have no body behind them.
 */
#include "PhysScene.h"

#include "platform/phys/Phantom.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace phys;

namespace
{

// Keeps only movable bodies, as an explosion's box does.
class MovableBodiesPhantom : public AabbPhantom
{
public:
    MovableBodiesPhantom(const Vector4& min, const Vector4& max) : AabbPhantom(min, max) {}

protected:
    void AddOverlapping(Collidable* collidable) override
    {
        // The phantom test has to come first: GetBody returns null for a phantom, and IsFixed
        // would be called on it.
        if (!collidable->IsPhantom() && !collidable->GetBody()->IsFixed())
            AabbPhantom::AddOverlapping(collidable);
    }
};

bool Lists(const std::vector<Collidable*>& list, Collidable* collidable)
{
    return std::find(list.begin(), list.end(), collidable) != list.end();
}

class PhysQuery : public ::testing::Test
{
protected:
    PhysQuery() : world(new World) {}

    // A mass of 0 gives a fixed body.
    Body* AddBox(const Vector4& position, float half, float mass)
    {
        Body* body = CreateBox(position, {half, half, half}, mass);
        world->AddBody(body);
        // The world holds its own reference from AddBody, so the creator's is given up. The
        // returned pointer is borrowed and is good only while the body stays in the world.
        body->RemoveReference();
        return body;
    }

    ShapePhantom* AddShapePhantom(const Vector4& position, float half)
    {
        Ref<BoxShape> shape(BoxShape::Create({half, half, half}));
        ShapePhantom* phantom = ShapePhantom::Create(shape, Transform{position, {}});
        world->AddPhantom(phantom);
        phantom->RemoveReference();
        return phantom;
    }

    Ref<World> world;
};

} // namespace

TEST_F(PhysQuery, PhantomListsItsOverlapsTheMomentItIsAdded)
{
    Body* barrel = AddBox({0, 0, 0}, 0.5f, 10.0f);
    Body* crate = AddBox({2, 0, 0}, 0.5f, 0.0f);
    ShapePhantom* character = AddShapePhantom({-2, 0, 0}, 0.5f);
    // Its nearest face is at x 19.5, well outside the queried box that ends at x 3.
    Body* far = AddBox({20, 0, 0}, 0.5f, 10.0f);

    Ref<AabbPhantom> everything(AabbPhantom::Create({-3, -1, -1}, {3, 1, 1}));
    Ref<MovableBodiesPhantom> blast(new MovableBodiesPhantom({-3, -1, -1}, {3, 1, 1}));
    world->AddPhantom(everything);
    world->AddPhantom(blast);

    EXPECT_TRUE(Lists(everything->GetOverlapping(), barrel));
    EXPECT_TRUE(Lists(everything->GetOverlapping(), crate));
    EXPECT_TRUE(Lists(everything->GetOverlapping(), character));
    EXPECT_FALSE(Lists(everything->GetOverlapping(), far));
    // Of the three objects inside, the crate is fixed and the character is a phantom, which leaves
    // the barrel.
    ASSERT_EQ(blast->GetOverlapping().size(), 1u);
    EXPECT_EQ(blast->GetOverlapping()[0], barrel);

    // Removing a body must take it off the lists at once, without a step, or they would keep a
    // pointer to it.
    world->RemoveBody(barrel);
    EXPECT_TRUE(blast->GetOverlapping().empty());
    EXPECT_FALSE(Lists(everything->GetOverlapping(), barrel));
}

TEST_F(PhysQuery, PhantomFollowsBodiesThatMoveIn)
{
    Body* barrel = AddBox({10, 0, 0}, 0.5f, 10.0f);
    Ref<AabbPhantom> box(AabbPhantom::Create({-1, -1, -1}, {1, 1, 1}));
    world->AddPhantom(box);
    EXPECT_TRUE(box->GetOverlapping().empty());

    barrel->SetPosition({0, 0, 0});
    // The overlap list is read only after a step has followed the new position.
    world->Step(1.0f / 60.0f);

    ASSERT_EQ(box->GetOverlapping().size(), 1u);
    world->RemovePhantom(box);
    EXPECT_TRUE(box->GetOverlapping().empty());
}

TEST_F(PhysQuery, RayStartingInsideABoxDoesNotReportIt)
{
    Body* shooter = AddBox({0, 0, 0}, 1.0f, 10.0f);
    ShapePhantom* own = AddShapePhantom({0, 0, 0}, 0.5f);
    Body* target = AddBox({0, 0, 5}, 1.0f, 10.0f);
    RayInput ray;
    // The ray starts inside both the shooter and its phantom, and must report neither.
    ray.from = {0, 0, 0};
    ray.to = {0, 0, 10};
    RayHit hit;

    ASSERT_TRUE(world->CastRay(ray, hit));

    EXPECT_EQ(hit.collidable, target);
    EXPECT_NE(hit.collidable, shooter);
    EXPECT_NE(hit.collidable, own);
    // The target's near face is at z 5 - 1 = 4, which is 4/10 of the ray, and its normal points
    // back at the start.
    EXPECT_NEAR(hit.point.z, 4.0f, 0.05f);
    EXPECT_NEAR(hit.fraction, 0.4f, 0.005f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    Ref<SphereShape> ball(SphereShape::Create(0.5f));
    BodyInfo info;
    info.SetShapeAndMass(ball, 1.0f, MotionType::SphereInertia);
    info.position = {0, 0, 2};
    Ref<Body> grenade(Body::Create(info));
    world->AddBody(grenade);
    // The ball spans z 1.5 to 2.5, so 2.3 is inside it and the ray goes on to the target. From z 0
    // the ball is in front and is hit first.
    ray.from = {0, 0, 2.3f};
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, target);
    ray.from = {0, 0, 0};
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, grenade);
}

TEST_F(PhysQuery, RayReportsPhantomHitsAsSuch)
{
    ShapePhantom* character = AddShapePhantom({0, 0, 5}, 0.5f);
    Body* wall = AddBox({0, 0, 8}, 0.5f, 0.0f);
    RayInput ray;
    ray.from = {0, 0, 0};
    ray.to = {0, 0, 10};
    RayHit hit;

    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, character);
    EXPECT_TRUE(hit.IsPhantom());
    EXPECT_EQ(hit.collidable->GetBody(), nullptr);

    // With phantoms left out the ray passes through the character to the wall behind it; ignoring
    // the wall too leaves nothing to hit.
    ray.hitPhantoms = false;
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, wall);
    EXPECT_FALSE(hit.IsPhantom());

    ray.ignore = wall;
    EXPECT_FALSE(world->CastRay(ray, hit));
}

TEST_F(PhysQuery, RayAgainstMeshGivesUnitNormalAndFraction)
{
    TestMesh floor = MakeFloor(10.0f, 3, 0.0f);
    Body* ground = AddMeshBody(*world, floor);
    RayInput ray;
    ray.from = {1, 10, 1};
    ray.to = {1, -10, 1};
    RayHit hit;

    ASSERT_TRUE(world->CastRay(ray, hit));

    EXPECT_EQ(hit.collidable, ground);
    // The ray drops from y 10 to y -10, so the floor at 0 is half way.
    EXPECT_NEAR(hit.fraction, 0.5f, 0.002f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.04f);
}

TEST_F(PhysQuery, ShapePhantomSweepsAgainstWhatItOverlaps)
{
    TestMesh floor = MakeFloor(10.0f, 3, 0.0f);
    Body* ground = AddMeshBody(*world, floor);
    Body* crate = AddBox({3, 0.5f, 0}, 0.5f, 10.0f);
    // The region reaches 4 units each way from y 1, which takes in both the floor and the crate;
    // its casts test what it overlaps.
    ShapePhantom* region = AddShapePhantom({0, 1, 0}, 4.0f);
    Ref<BoxShape> caster(BoxShape::Create({0.5f, 1.0f, 0.5f}));
    ShapeCastHit hit;

    ASSERT_TRUE(region->LinearCast(*caster, Transform{{0, 3, 0}, {}}, {0, 0, 0}, false, hit));
    EXPECT_EQ(hit.collidable, ground);
    // The caster's underside starts at y 3 - 1 = 2 and the sweep is 3 long, so it touches the
    // floor after 2/3 of it.
    EXPECT_NEAR(hit.fraction, 2.0f / 3.0f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // The caster spans x 2.3 to 3.3 and the crate 2.5 to 3.5, so they overlap from the start,
    // which a negative fraction reports. Its underside stays at y 0.2, clear of the floor.
    ASSERT_TRUE(region->LinearCast(*caster, Transform{{2.8f, 1.2f, 0}, {}}, {2.8f, 1.2f, 1}, false, hit));
    EXPECT_EQ(hit.collidable, crate);
    EXPECT_LT(hit.fraction, 0.0f);

    // With the flag set, a hit that overlaps from the start is left out, and the sweep meets
    // nothing else.
    EXPECT_FALSE(region->LinearCast(*caster, Transform{{2.8f, 1.2f, 0}, {}}, {2.8f, 1.2f, 1}, true, hit));
}

// A bullet's step is short and may start a few centimetres before the body it hits.
TEST_F(PhysQuery, ShortRaysStartingJustOutsideABodyHitIt)
{
    Body* soldier = CreateBox({0, 0.9f, 0}, {0.3f, 0.9f, 0.2f}, 0.0f);
    world->AddBody(soldier);
    soldier->RemoveReference();
    Ref<SphereShape> ball(SphereShape::Create(0.5f));
    ShapePhantom* sphere = ShapePhantom::Create(ball, Transform{{10, 1, 0}, {}});
    world->AddPhantom(sphere);
    sphere->RemoveReference();

    struct Case {
        Vector4 from, to;
        Collidable* expected;
        float surface;
    };
    // The soldier's front is at z -0.2 and the sphere's at z -0.5. The starts lie 1 to 10
    // centimetres before them, as -0.21 is 1 centimetre from -0.2, and must not be taken for
    // starts inside.
    const Case cases[] = {
        {{0, 1, -0.25f}, {0, 1, 0.75f}, soldier, -0.2f},           {{0, 1, -0.21f}, {0, 1, 0.2f}, soldier, -0.2f},
        {{0.1f, 1.5f, -0.3f}, {0.1f, 1.5f, 2.0f}, soldier, -0.2f}, {{10, 1, -0.55f}, {10, 1, 0.45f}, sphere, -0.5f},
        {{10, 1, -0.52f}, {10, 1, 0.0f}, sphere, -0.5f},
    };
    for (const Case& c : cases) {
        RayInput ray;
        ray.from = c.from;
        ray.to = c.to;
        ray.hitPhantoms = true;
        RayHit hit;
        ASSERT_TRUE(world->CastRay(ray, hit)) << "from z " << c.from.z;
        EXPECT_EQ(hit.collidable, c.expected);
        EXPECT_NEAR(hit.point.z, c.surface, 0.01f) << "from z " << c.from.z;
    }
}
