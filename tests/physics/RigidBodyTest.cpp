/*
 * Checks the bodies that RigidBodyFactory makes: their mass properties, who holds their shapes,
 * and how they behave inside and outside the physics world. Bodies held in a unique_ptr stay out
 * of the world, while those passed through the fixture's Add are simulated. A mass of 0 makes a
 * body fixed, and several tests turn on that. Shapes are reference counted, so a test that creates
 * one itself drops its own reference once the bodies have theirs.
 */
#include "PhysicsTest.h"

#include "physics/RigidBodyFactory.h"
#include "platform/phys/ConvexHullShape.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"

namespace
{

using RigidBodyTest = PhysicsTest;

// The three low bits of i choose the signs of x, y and z, which gives each of the eight corners
// once. The edge length is twice the argument.
std::vector<Vector3> CubeCorners(float half)
{
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    return points;
}

} // namespace

TEST_F(RigidBodyTest, BoxesAndSpheresTakeTheirMotionFromTheirMass)
{
    // The factory takes full edge lengths while the shape stores half extents, so {2, 4, 6} comes
    // back as {1, 2, 3}.
    std::unique_ptr<RigidBody> fixedBox(RigidBodyFactory::CreateBox({1, 2, 3}, {2, 4, 6}, 0.0f));
    phys::Body* entity = fixedBox->GetEntity();
    EXPECT_TRUE(entity->IsFixed());
    phys::Vector4 half = static_cast<phys::BoxShape*>(entity->GetShape())->GetHalfExtents();
    EXPECT_EQ(half.x, 1.0f);
    EXPECT_EQ(half.y, 2.0f);
    EXPECT_EQ(half.z, 3.0f);
    EXPECT_EQ(fixedBox->GetPosition().z, 3.0f);
    EXPECT_EQ(entity->GetShape()->GetReferenceCount(), 1); // the body's alone
    EXPECT_EQ(entity->GetFriction(), 0.5f);
    EXPECT_EQ(entity->GetRestitution(), 0.4f);

    std::unique_ptr<RigidBody> box(RigidBodyFactory::CreateBox({0, 0, 0}, {2, 4, 6}, 10.0f));
    EXPECT_EQ(box->GetEntity()->GetMotionType(), phys::MotionType::BoxInertia);
    EXPECT_FLOAT_EQ(box->GetEntity()->GetMass(), 10.0f);
    phys::Matrix3 inertia = box->GetEntity()->GetInertia();
    // A solid box has m / 12 times the sum of the squares of the two edges across the axis: 10 /
    // 12 * 52 = 43.3 about x, then 33.3 about y and 16.7 about z.
    EXPECT_NEAR(inertia.m[0][0], 10.0f / 12.0f * (16 + 36), 0.01f);
    EXPECT_NEAR(inertia.m[1][1], 10.0f / 12.0f * (4 + 36), 0.01f);
    EXPECT_NEAR(inertia.m[2][2], 10.0f / 12.0f * (4 + 16), 0.01f);

    std::unique_ptr<RigidBody> fixedSphere(RigidBodyFactory::CreateSphere({0, 0, 0}, 1.0f, 0.0f));
    EXPECT_TRUE(fixedSphere->GetEntity()->IsFixed());
    std::unique_ptr<RigidBody> sphere(RigidBodyFactory::CreateSphere({0, 0, 0}, 1.0f, 1.0f));
    EXPECT_EQ(sphere->GetEntity()->GetMotionType(), phys::MotionType::SphereInertia);
    // A solid sphere has 2/5 * m * r * r, which is 0.4 for unit mass and radius.
    EXPECT_NEAR(sphere->GetEntity()->GetInertia().m[1][1], 0.4f, 0.001f);
}

TEST_F(RigidBodyTest, HullOfACubesCornersHasASolidCubesMassProperties)
{
    std::vector<Vector3> points = CubeCorners(1.0f);
    points.emplace_back(0.2f, -0.3f, 0.1f); // inside: not a hull vertex
    std::unique_ptr<RigidBody> hull(RigidBodyFactory::CreateConvex(points, 12.0f));
    ASSERT_NE(hull, nullptr);
    phys::Body* entity = hull->GetEntity();
    EXPECT_EQ(static_cast<phys::ConvexHullShape*>(entity->GetShape())->GetVertices().size(), 8u);
    EXPECT_FLOAT_EQ(entity->GetMass(), 12.0f);
    // The cube's edge is 2, so each diagonal entry is 12 / 12 * (4 + 4) = 8. The inner point must
    // not shift this or the centre of mass.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(entity->GetInertia().m[axis][axis], 12.0f / 12.0f * (4 + 4), 0.01f);
    EXPECT_NEAR(entity->GetCenterOfMass().x, 0.0f, 1e-5f);
    EXPECT_EQ(entity->GetContactSettingB(), 0xFFFF);

    // A vehicle hull differs from a plain convex one in its contact setting, 0 instead of 0xFFFF,
    // even when both come from the same points.
    std::unique_ptr<RigidBody> chassis(RigidBodyFactory::CreateVehicleConvex(points, 1.0f));
    EXPECT_EQ(chassis->GetEntity()->GetContactSettingB(), 0);
    std::unique_ptr<RigidBody> fixedHull(RigidBodyFactory::CreateConvex(points, 0.0f));
    EXPECT_TRUE(fixedHull->GetEntity()->IsFixed());

    // Four points in one plane enclose no volume, so no hull can be built. The factory answers
    // null for them, as it does for an empty list, and callers have to check.
    std::vector<Vector3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(RigidBodyFactory::CreateConvex(flat, 1.0f), nullptr);
    EXPECT_EQ(RigidBodyFactory::CreateConvexShape({}), nullptr);
}

TEST_F(RigidBodyTest, SharedShapeStaysWithItsCreator)
{
    phys::Shape* shape = RigidBodyFactory::CreateConvexShape(CubeCorners(0.5f));
    // Built hulls are kept for the next load, which holds a reference of its own.
    int held = shape->GetReferenceCount();
    {
        std::unique_ptr<RigidBody> first(RigidBodyFactory::CreateFromShape(shape, 50.0f));
        std::unique_ptr<RigidBody> second(RigidBodyFactory::CreateFromShape(shape, 50.0f));
        // Each body takes one reference to the shared shape and gives it back when destroyed. The
        // test compares with the count at the start instead of a fixed number, because the kept
        // hull adds to it.
        EXPECT_EQ(shape->GetReferenceCount(), held + 2);
        EXPECT_EQ(first->GetEntity()->GetShape(), shape);
    }
    EXPECT_EQ(shape->GetReferenceCount(), held);
    shape->RemoveReference();
}

TEST_F(RigidBodyTest, FixedBodiesInTheWorldStayPut)
{
    // Outside the world even a body of mass 0 can be placed freely.
    std::unique_ptr<RigidBody> loose(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 0.0f));
    loose->SetPosition({5, 0, 0});
    EXPECT_EQ(loose->GetPosition().x, 5.0f);

    RigidBody* fixed = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 0.0f));
    // Once a fixed body is in the world, both setters leave it where it was: x stays 0 and the
    // rotation stays the identity, whose w is 1.
    fixed->SetPosition({5, 0, 0});
    fixed->SetRotation(Quaternion(1.0f, VECTOR3_Y));
    EXPECT_EQ(fixed->GetPosition().x, 0.0f);
    EXPECT_EQ(fixed->GetRotation().w, 1.0f);

    RigidBody* moving = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 1.0f));
    Quaternion turn(1.0f, VECTOR3_Y);
    // For a moving body the two setters are independent: setting the position afterwards must not
    // reset the rotation.
    moving->SetRotation(turn);
    moving->SetPosition({0, 3, 0});
    EXPECT_EQ(moving->GetPosition().y, 3.0f);
    EXPECT_NEAR(moving->GetRotation().w, turn.w, 1e-6f);
    EXPECT_NEAR(moving->GetRotation().y, turn.y, 1e-6f);
}

TEST_F(RigidBodyTest, VelocitiesImpulsesAndSleep)
{
    RigidBody* body = Add(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 2.0f));
    HavokEngine::Instance()->GetWorld()->SetGravity({0, 0, 0, 0});
    // An impulse changes the velocity by impulse / mass, here 4 / 2 = 2.
    body->ApplyLinearImpulse({4, 0, 0});
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 2.0f);
    body->SetAngularVelocity({0, 1, 0});
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().y, 1.0f);
    body->Deactivate();
    EXPECT_FALSE(body->IsActive());
    // Setting a velocity through the entity also wakes the sleeping body; otherwise the new
    // velocity would have no effect while it slept.
    EntitySetLinearVelocity(body->GetEntity(), {0, 0, 1});
    EXPECT_TRUE(body->IsActive());
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().z, 1.0f);
}

TEST_F(RigidBodyTest, PropertiesKeepOneEntryPerKey)
{
    std::unique_ptr<RigidBody> body(RigidBodyFactory::CreateBox({0, 0, 0}, {1, 1, 1}, 1.0f));
    int owner = 0;
    body->SetProperty(PROPERTY_OWNER, 1);
    // The second call replaces the first value under the same key. Values are integers wide enough
    // for a pointer, which is how an owner's address is stored.
    body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(&owner));
    EXPECT_EQ(EntityGetProperty(body->GetEntity(), PROPERTY_OWNER), reinterpret_cast<intptr_t>(&owner));
    EXPECT_TRUE(EntityHasProperty(body->GetEntity(), PROPERTY_OWNER));
    EXPECT_FALSE(EntityHasProperty(body->GetEntity(), PROPERTY_NOT_PUSHED));
    // A missing key and a null entity both read as 0, so a stored 0 can be told from an absent
    // entry only with EntityHasProperty.
    EXPECT_EQ(EntityGetProperty(body->GetEntity(), PROPERTY_NOT_PUSHED), 0);
    EXPECT_EQ(EntityGetProperty(nullptr, PROPERTY_OWNER), 0);
}

TEST_F(RigidBodyTest, BoxDroppedOnATriangleMeshFloorComesToRest)
{
    // Four triangles fan out around the middle vertex, number 4, and are wound so that their
    // normals point up, toward the falling box.
    std::vector<Vector3> vertices = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {0, 0, 0}};
    std::vector<TriangleIndices> triangles = {{0, 4, 1}, {1, 4, 3}, {3, 4, 2}, {2, 4, 0}};
    Vector3* vertexArray = nullptr;
    TriangleIndices* indexArray = nullptr;
    // The call allocates both arrays and hands them back through the reference arguments. The
    // caller must keep them as long as the shape lives and then delete them.
    phys::Shape* floorShape =
        RigidBodyFactory::CreateMeshShape(vertices, triangles, vertexArray, indexArray, "level.mopp");
    ASSERT_NE(floorShape, nullptr);
    EXPECT_EQ(indexArray[1].c, 3);
    EXPECT_EQ(vertexArray[1].x, 20.0f);
    Add(RigidBodyFactory::CreateFromShape(floorShape, 0.0f));
    floorShape->RemoveReference();

    RigidBody* box = Add(RigidBodyFactory::CreateBox({0.3f, 3, -0.2f}, {1, 1, 1}, 10.0f));
    StepSeconds(4.0f);
    // At rest the centre of the unit box is half an edge above the floor at y = 0.
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
    EXPECT_NEAR(box->GetLinearVelocity().Length(), 0.0f, 0.01f);

    bodies.clear(); // the shape goes before the arrays it reads
    HavokEngine::Instance()->Exit();
    delete[] vertexArray;
    delete[] indexArray;
}
