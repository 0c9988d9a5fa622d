/*
 * Checks the mass properties, geometry and sharing of the kit's shapes, mostly without moving
 * anything. Shapes come from their Create functions and are held in Ref, so a test gives back its
 * references as it ends. Where a result has to hold for a body too, the shape goes into a world
 * with zero gravity, which leaves the test's own changes as the cause of what is measured. Many
 * expected values are closed formulas for solid cubes, spheres and capsules, compared with a
 * tolerance for float error.
 */
#include "PhysScene.h"

#include "platform/phys/CompoundShape.h"
#include "platform/phys/ConvexHullShape.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace phys;

namespace
{

// Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives (+half, -half, +half) from the
// centre.
std::vector<Vector4> CubeCorners(const Vector4& centre, float half)
{
    std::vector<Vector4> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({centre.x + ((i & 1) ? half : -half), centre.y + ((i & 2) ? half : -half),
                          centre.z + ((i & 4) ? half : -half), 0.0f});
    return points;
}

void ExpectSameMass(const MassProperties& actual, const MassProperties& expected)
{
    EXPECT_NEAR(actual.mass, expected.mass, 1e-4f);
    EXPECT_NEAR(actual.volume, expected.volume, 1e-3f);
    EXPECT_NEAR(actual.centerOfMass.x, expected.centerOfMass.x, 1e-4f);
    EXPECT_NEAR(actual.centerOfMass.y, expected.centerOfMass.y, 1e-4f);
    EXPECT_NEAR(actual.centerOfMass.z, expected.centerOfMass.z, 1e-4f);
    // The entries off the diagonal are compared as well, so a tensor with stray products of
    // inertia fails. The streamed row and column tell which entry it was.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(actual.inertia.m[row][column], expected.inertia.m[row][column], 1e-3f) << row << column;
    }
}

} // namespace

TEST(PhysShape, HullOfACubesCornersHasTheSolidCubesMassProperties)
{
    std::vector<Vector4> points = CubeCorners({0, 0, 0}, 1.0f);
    // These two points lie inside the cube and must not become vertices: ten points go in, eight
    // come out.
    points.push_back({0.2f, -0.3f, 0.1f, 0});
    points.push_back({0, 0, 0, 0});
    Ref<ConvexHullShape> hull(ConvexHullShape::Create(points));
    Ref<BoxShape> box(BoxShape::Create({1, 1, 1}));
    ASSERT_NE(hull.get(), nullptr);
    EXPECT_EQ(hull->GetVertices().size(), 8u);
    EXPECT_FLOAT_EQ(hull->GetRadius(), 0.02f);

    MassProperties fromHull, fromBox;
    ASSERT_TRUE(hull->GetMassProperties(10.0f, fromHull));
    ASSERT_TRUE(box->GetMassProperties(10.0f, fromBox));

    // The hull's radius must not count as solid: a cube grown by 0.02 on each side would have a
    // volume of 2.04 cubed, about 8.49 instead of 8.
    ExpectSameMass(fromHull, fromBox);
    // A solid box has m / 12 * (height² + depth²) about x. With edges of 2 that is 10 / 12 * (4 +
    // 4), about 6.67.
    EXPECT_NEAR(fromBox.inertia.m[0][0], 10.0f / 12.0f * 8.0f, 1e-4f);
}

TEST(PhysShape, OffCentreHullTurnsAboutItsCentroid)
{
    Ref<ConvexHullShape> hull(ConvexHullShape::Create(CubeCorners({3, 0, 0}, 0.5f)));
    MassProperties properties;
    ASSERT_TRUE(hull->GetMassProperties(2.0f, properties));
    EXPECT_NEAR(properties.centerOfMass.x, 3.0f, 1e-4f);
    // A cube of edge 1 has m / 6 about its centroid. Taken about the shape's origin, 3 away, the
    // value would be larger by 2 * 3² = 18.
    EXPECT_NEAR(properties.inertia.m[1][1], 2.0f / 6.0f, 1e-4f);

    Ref<World> world(new World(WorldInfo{{0, 0, 0, 0}}));
    BodyInfo info;
    info.shape = hull;
    info.position = {1, 0, 0};
    info.motionType = MotionType::BoxInertia;
    info.SetMassProperties(properties);
    // Damping would slow the spin, and the half turn needs the full pi radians in the one second
    // simulated.
    info.angularDamping = 0.0f;
    Ref<Body> body(Body::Create(info));
    world->AddBody(body);
    body->SetAngularVelocity({0, 3.14159265f, 0});
    StepSeconds(*world, 1.0f);

    // Half a turn about the centroid at (4, 0, 0) puts the body's origin at (7, 0, 0).
    EXPECT_NEAR(body->GetPosition().x, 7.0f, 0.05f);
    EXPECT_NEAR(body->GetPosition().z, 0.0f, 0.05f);
}

// Points in the plane y = 0 enclose no volume and an empty list has no points at all; both must
// give null instead of a hull without a usable mass.
TEST(PhysShape, HullOfFlatPointsIsRefused)
{
    std::vector<Vector4> flat{{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}, {0.5f, 0, 0.5f, 0}};
    EXPECT_EQ(ConvexHullShape::Create(flat), nullptr);
    EXPECT_EQ(ConvexHullShape::Create({}), nullptr);
}

// A load builds the same hulls again: the same points and radius give the shape already built, anything
// else a hull of its own.
TEST(PhysShape, AHullOfTheSamePointsIsBuiltOnce)
{
    std::vector<Vector4> points = CubeCorners({7, 1, 0}, 0.75f);
    Ref<ConvexHullShape> first(ConvexHullShape::Create(points, 0.05f));
    // A shared hull has to come back with a reference of its own, because both Ref objects release
    // one at the end.
    Ref<ConvexHullShape> again(ConvexHullShape::Create(points, 0.05f));
    Ref<ConvexHullShape> otherRadius(ConvexHullShape::Create(points, 0.03f));
    // Point 3 is the corner at +x, +y, -z. Its y goes from 1.75 to 2.25, the height looked for
    // below, which shows that the new hull was built from the changed points.
    points[3].y += 0.5f;
    Ref<ConvexHullShape> moved(ConvexHullShape::Create(points, 0.05f));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), otherRadius.get());
    EXPECT_FLOAT_EQ(otherRadius->GetRadius(), 0.03f);
    ASSERT_NE(moved.get(), nullptr);
    EXPECT_NE(first.get(), moved.get());
    float highest = 0.0f;
    for (const Vector4& vertex : moved->GetVertices())
        highest = std::max(highest, vertex.y);
    EXPECT_NEAR(highest, 2.25f, 1e-4f);
}

// A load makes the same boxes again: one of a size made before, also by a resize, takes the faces found
// for that size; another size gets faces of its own.
TEST(PhysShape, ABoxOfASizeMadeBeforeTakesItsFaces)
{
    // No other test in this file makes this size. A size met earlier would add no build and upset
    // the counts below.
    const Vector4 tall{0.31f, 0.83f, 0.29f};
    // The counter is shared by all boxes, so the checks use the difference from here and not its
    // absolute value.
    int builds = BoxShape::GetFaceBuildCount();
    Ref<BoxShape> first(BoxShape::Create(tall));
    EXPECT_EQ(BoxShape::GetFaceBuildCount(), builds + 1);
    Ref<BoxShape> again(BoxShape::Create(tall));
    Ref<BoxShape> resized(BoxShape::Create({1.07f, 1.07f, 1.07f}));
    resized->SetHalfExtents(tall);
    EXPECT_EQ(BoxShape::GetFaceBuildCount(), builds + 2) << "the 1.07 cube's own, and none for the tall size";
    Ref<BoxShape> other(BoxShape::Create({0.31f, 0.53f, 0.29f}));
    EXPECT_EQ(BoxShape::GetFaceBuildCount(), builds + 3);
}

TEST(PhysShape, BoxHalfExtentsChangeInPlace)
{
    Ref<World> world(new World(WorldInfo{{0, 0, 0, 0}}));
    Ref<BoxShape> shape(BoxShape::Create({0.25f, 0.9f, 0.25f}));
    BodyInfo info;
    info.shape = shape;
    info.motionType = MotionType::Fixed;
    Ref<Body> body(Body::Create(info));
    world->AddBody(body);

    // The body is already in the world, so the new size must reach collision without adding it
    // again: the ray from above has to stop at 0.35, not at the old 0.9.
    shape->SetHalfExtents({0.25f, 0.35f, 0.25f});
    world->Step(1.0f / 60.0f);

    EXPECT_NEAR(shape->GetHalfExtents().y, 0.35f, 1e-5f);
    RayInput ray;
    ray.from = {0, 5, 0};
    ray.to = {0, -5, 0};
    RayHit hit;
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_NEAR(hit.point.y, 0.35f, 0.01f);
}

TEST(PhysShape, CompoundShapesAddTheirPartsAndHoldThem)
{
    Ref<BoxShape> box(BoxShape::Create({1, 1, 1}));
    Ref<TransformShape> left(TransformShape::Create(box, Transform{{-2, 0, 0}, {}}));
    Ref<TransformShape> right(TransformShape::Create(box, Transform{{2, 0, 0}, {}}));
    Ref<ListShape> pair(ListShape::Create({left.get(), right.get()}));
    // One reference is the test's and one belongs to each transform. The list holds the
    // transforms, not the box itself.
    EXPECT_EQ(box->GetReferenceCount(), 3);

    MassProperties properties;
    ASSERT_TRUE(pair->GetVolumeProperties(properties));

    EXPECT_NEAR(properties.volume, 16.0f, 1e-4f);
    EXPECT_NEAR(properties.centerOfMass.x, 0.0f, 1e-5f);
    // Without a given mass each cube counts with its volume, 8, and has 8 / 12 * (4 + 4) = 16 / 3
    // about its own centre. The parts are shifted along x, so turning about x adds nothing.
    EXPECT_NEAR(properties.inertia.m[0][0], 2.0f * 16.0f / 3.0f, 1e-3f);
    // About y the shift of 2 adds 8 * 2² = 32 for each part: 2 * (5.33 + 32), about 74.67.
    EXPECT_NEAR(properties.inertia.m[1][1], 2.0f * (16.0f / 3.0f + 8.0f * 4.0f), 1e-3f);
    EXPECT_EQ(ListShape::Create({}), nullptr);
}

TEST(PhysShape, CapsuleAndSphereVolumes)
{
    Ref<SphereShape> sphere(SphereShape::Create(2.0f));
    Ref<CapsuleShape> capsule(CapsuleShape::Create(1.0f, 2.0f));
    MassProperties properties;

    ASSERT_TRUE(sphere->GetVolumeProperties(properties));
    EXPECT_NEAR(properties.volume, 4.0f / 3.0f * 3.14159265f * 8.0f, 1e-3f);
    ASSERT_TRUE(capsule->GetMassProperties(1.0f, properties));
    // The height is that of the cylinder without its caps: pi * 1² * 2 for the cylinder plus one
    // full sphere of radius 1 for the two caps, about 10.47.
    EXPECT_NEAR(properties.volume, 3.14159265f * 2.0f + 4.0f / 3.0f * 3.14159265f, 1e-3f);
    EXPECT_NEAR(capsule->GetHeight(), 2.0f, 1e-6f);
    // The capsule is longest along y, so it is harder to turn about x than about y.
    EXPECT_GT(properties.inertia.m[0][0], properties.inertia.m[1][1]);
}

TEST(PhysShape, MovingTheCentreOfMassKeepsTheBodyWhereItIs)
{
    Ref<World> world(new World(WorldInfo{{0, 0, 0, 0}}));
    Ref<ConvexHullShape> hull(ConvexHullShape::Create(CubeCorners({3, 0, 0}, 0.5f)));
    BodyInfo info;
    ASSERT_TRUE(info.SetShapeAndMass(hull, 2.0f));
    info.position = {1, 2, 3};
    Ref<Body> body(Body::Create(info));
    world->AddBody(body);
    EXPECT_NEAR(body->GetCenterOfMass().x, 3.0f, 1e-4f);

    // Position means the body's origin, not its centre of mass. Moving the centre from x = 3 to 0
    // must therefore shift neither the reported position nor the geometry that rays meet.
    body->SetCenterOfMass({0, 0, 0});
    world->Step(1.0f / 60.0f);

    EXPECT_NEAR(body->GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, 2.0f, 1e-4f);
    RayInput ray;
    ray.from = {10, 2, 3};
    ray.to = {0, 2, 3};
    RayHit hit;
    ASSERT_TRUE(world->CastRay(ray, hit));
    EXPECT_EQ(hit.collidable, body);
    // The hull reaches from 2.5 to 3.5 in the body's own x and the body stands at x = 1, so a ray
    // coming from x = 10 meets it at 4.5.
    EXPECT_NEAR(hit.point.x, 4.5f, 0.05f);
}
