/*
 * Checks which bodies a ray reports and which bodies an explosion box lists. Level walls are thin
 * meshes marked as level collision; a ray goes on through them, starting a new segment at each
 * wall, until it meets something else or too many walls have been crossed. The crates and barrels
 * are plain boxes without that mark. The wall helper keeps the vertex and index arrays in the
 * fixture, because the meshes go on reading them until the world is gone.
 */
#include "PhysicsTest.h"

#include "physics/AabbPhantomObject.h"
#include "physics/Raycaster.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

#include <algorithm>
#include <array>
#include <deque>

namespace
{

class RaycasterTest : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        walls.clear(); // after the world, which held the shapes
    }

    // A player-collision wall across the x axis at x, as a level builds it.
    RigidBody* AddLevelWall(float x)
    {
        auto& wall = walls.emplace_back();
        wall.vertices = {{{x, -5, -5}, {x, 5, -5}, {x, -5, 5}, {x, 5, 5}}};
        // The two triangles share the edge from vertex 1 to vertex 2, which passes through y = 0,
        // z = 0. The rays aimed at walls run at y = 1 and so keep off that seam.
        wall.indices = {{{0, 1, 2}, {1, 3, 2}}};
        phys::Shape* shape =
            RigidBodyFactory::CreateMeshShapeFromArrays(4, 2, wall.vertices.data(), wall.indices.data(), "player.mopp");
        RigidBody* body = RigidBodyFactory::CreateFromShape(shape, 0.0f);
        // The body holds the shape from here on, so the creator's reference is given up.
        shape->RemoveReference();
        // This mark and the layer below set a wall apart from the crates, which are made without
        // them.
        body->SetProperty(PROPERTY_LEVEL_COLLISION, 1);
        body->GetEntity()->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_LEVEL_COLLISION, 0));
        return Add(body);
    }

    static bool Cast(const Vector3& from, const Vector3& to, RaycastResult& result)
    {
        return Raycaster::Instance()->CastRay(from, to, result);
    }

    struct WallArrays {
        std::array<Vector3, 4> vertices;
        std::array<TriangleIndices, 2> indices;
    };
    // A deque does not move its elements when it grows at the end, so the addresses given to
    // earlier meshes stay good; a vector could move them.
    std::deque<WallArrays> walls; // the meshes read the arrays where they are
};

bool Lists(const std::vector<phys::Collidable*>& list, const RigidBody* body)
{
    return std::find(list.begin(), list.end(), body->GetEntity()) != list.end();
}

} // namespace

TEST_F(RaycasterTest, SegmentPassesThroughLevelMeshesToTheCrateBehind)
{
    AddLevelWall(0.0f);
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({3, 1, 0}, {1, 1, 1}, 10.0f));
    RaycastResult result;
    ASSERT_TRUE(Cast({-10, 1, 0}, {10, 1, 0}, result));
    EXPECT_EQ(result.collidable, crate->GetEntity());
    EXPECT_NEAR(result.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(result.normal.x, -1.0f, 1e-4f);
    // The last segment runs from the wall at 0 to 10, and the crate's face is at 2.5: 2.5 / 10 =
    // 0.25. Over the whole ray from -10 it would be 0.625.
    EXPECT_NEAR(result.fraction, 0.25f, 1e-4f); // on the segment from the wall to the end

    RaycastResult untouched;
    // A value no hit could give, to show that a miss leaves the result as it was.
    untouched.fraction = 7.0f;
    EXPECT_FALSE(Cast({-10, 1, 0}, {2, 1, 0}, untouched));
    EXPECT_FALSE(Cast({-10, 1, 0}, {0, 1, 0}, untouched)); // the wall ends the segment
    EXPECT_FALSE(Cast({4, 1, 0}, {4.00005f, 1, 0}, untouched));
    EXPECT_EQ(untouched.fraction, 7.0f);
}

TEST_F(RaycasterTest, AtMostTwentyOneCastsAreMade)
{
    // The walls stand at 0, 0.25 and so on up to 5, and the crate's face is at 6.5. Moving the
    // start of the ray past the first walls sets how many are crossed.
    for (int i = 0; i < 21; ++i)
        AddLevelWall(float(i) * 0.25f);
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({7, 1, 0}, {1, 1, 1}, 0.0f));
    RaycastResult result;
    EXPECT_FALSE(Cast({-1, 1, 0}, {10, 1, 0}, result));   // 21 meshes before the crate
    EXPECT_FALSE(Cast({0.1f, 1, 0}, {10, 1, 0}, result)); // 20 meshes: the crate would be the 21st cast
    ASSERT_TRUE(Cast({0.3f, 1, 0}, {10, 1, 0}, result));  // 19 meshes
    EXPECT_EQ(result.collidable, crate->GetEntity());
}

TEST_F(RaycasterTest, RayFromInsideABoxDoesNotReportIt)
{
    RigidBody* box = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {2, 2, 2}, 10.0f));
    RigidBody* behind = Add(RigidBodyFactory::CreateBox({5, 0, 0}, {2, 2, 2}, 0.0f));
    RaycastResult result;
    ASSERT_TRUE(Cast({0, 0, 0}, {10, 0, 0}, result));
    EXPECT_EQ(result.collidable, behind->GetEntity());
    EXPECT_FALSE(Cast({0.5f, 0, 0}, {0.5f, 0, 10}, result));
    // Coming from outside and ending within the box, the ray does cross a face, at x = -1, and the
    // box is reported.
    ASSERT_TRUE(Cast({-5, 0, 0}, {0, 0, 0}, result));
    EXPECT_EQ(result.collidable, box->GetEntity());
}

TEST_F(RaycasterTest, WithoutAWorldNothingIsHit)
{
    // The world is already gone when the teardown runs, so the teardown has to cope with that too.
    HavokEngine::Instance()->Exit();
    RaycastResult result;
    EXPECT_FALSE(Cast({-10, 0, 0}, {10, 0, 0}, result));
}

TEST_F(RaycasterTest, ExplosionBoxListsTheMovableBodiesInsideItAtOnce)
{
    phys::World* world = HavokEngine::Instance()->GetWorld();
    RigidBody* barrel = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 10.0f));
    // Lies within the blast box but has mass 0, so it is fixed and must not be listed. The barrel
    // differs from it in its mass, the far box in its place.
    RigidBody* crate = Add(RigidBodyFactory::CreateBox({2, 0, 0}, {1, 1, 1}, 0.0f));
    RigidBody* far = Add(RigidBodyFactory::CreateBox({20, 0, 0}, {1, 1, 1}, 10.0f));
    phys::BoxShape* characterBox = phys::BoxShape::Create({0.5f, 1, 0.5f, 0});
    phys::ShapePhantom* character = phys::ShapePhantom::Create(characterBox, phys::Transform{{-2, 0, 0, 0}, {}});
    characterBox->RemoveReference();
    world->AddPhantom(character);

    AabbPhantomObject* blast = new AabbPhantomObject({-3, -1, -1}, {3, 1, 1});
    EXPECT_EQ(blast->GetReferenceCount(), 1);
    world->AddPhantom(blast);
    // No step has run since the box was added, so the list must be filled by AddPhantom itself. A
    // size of 1 also shows that the character's phantom at x = -2 is left out.
    ASSERT_EQ(blast->GetOverlapping().size(), 1u);
    EXPECT_TRUE(Lists(blast->GetOverlapping(), barrel));
    EXPECT_FALSE(Lists(blast->GetOverlapping(), crate));
    EXPECT_FALSE(Lists(blast->GetOverlapping(), far));
    // Taken out of the world before the test gives up its own reference.
    world->RemovePhantom(blast);
    blast->RemoveReference();

    // The character's phantom is hit by rays, and reported as a phantom.
    RaycastResult result;
    ASSERT_TRUE(Cast({-2, 0, -10}, {-2, 0, 10}, result));
    EXPECT_EQ(result.collidable, character);
    EXPECT_TRUE(result.collidable->IsPhantom());
    character->RemoveReference();
}
