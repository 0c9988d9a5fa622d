/*
 * Checks a whole ragdoll in a world: its shapes and collision groups, its poses and placement, its
 * fall onto a floor, and how its bodies drive the bones of a model. Constructing a RagdollTest
 * puts its bodies and joints into the world, and destroying it takes them out. Posing and placing
 * show in the body transforms at once, without a step; StepSeconds lets gravity and the joints
 * act. ApplyToClump then carries the rotations of the bodies relative to each other over to the
 * skeleton. Expected places come from the fixture's tables.
 */
#include "RagdollFixture.h"

#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "physics/RagdollTest.h"
#include "physics/RigidBodyFactory.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/phys/Body.h"
#include "platform/phys/Constraint.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"
#include "render/AnimatedClump.h"

#include <cmath>

namespace
{

using namespace ragdolltest;

// Both indices follow the order of BODIES, which is also the order of GetParts; they have to
// change with that table.
constexpr int PELVIS = 9;
constexpr int TORSO = 10;

Quaternion Turn(float degrees, const Vector3& axis)
{
    return Quaternion(degrees * DEG_TO_RAD, axis);
}

void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation: q and -q alike.
void ExpectRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-4f)
{
    // The dot product is the cosine of half the angle between the rotations, so the tolerance is
    // loose in degrees: 1e-4 allows about 1.6 degrees and 1e-3 about 5.
    EXPECT_NEAR(std::fabs(actual.Dot(expected)), 1.0f, tolerance)
        << actual.w << " " << actual.x << " " << actual.y << " " << actual.z;
}

// Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence the
// clamp. Neither vector may have length zero.
float AngleBetween(const Vector3& a, const Vector3& b)
{
    return std::acos(std::clamp(a.Dot(b) / (a.Length() * b.Length()), -1.0f, 1.0f));
}

class RagdollTestTest : public RagdollWorldTest
{
protected:
    void TearDown() override
    {
        // The parameters are one shared object that outlives the test, and a quality left at 0
        // would give later ragdolls box shapes.
        WW2Parameters::Instance()->quality = 2;
        RagdollWorldTest::TearDown();
    }

    // The index is not checked, so it must not be used on a ragdoll whose description was refused:
    // that one has no parts.
    static phys::Body* Part(const RagdollTest& ragdoll, int index)
    {
        return ragdoll.GetRagdoll().GetParts()[index].body;
    }
    static Vector3 PositionOf(phys::Body* body) { return FromKit(body->GetPosition()); }
    static Quaternion RotationOf(phys::Body* body) { return FromKit(body->GetRotation()); }

    // Where a point of the description's frame, fixed to the body, lies now.
    static Vector3 Carried(phys::Body* body, const Vector3& bodyPosition, const Vector3& point)
    {
        // The offset from the body's described position is turned and added to its present one.
        // This holds because the standard description gives bodies no rotation. The elbow pivot at
        // z = 0.205 lies 0.105 above the forearm's centre at 0.1 and keeps that offset in the
        // forearm's own axes.
        return PositionOf(body) + RotationOf(body).Rotate(point - bodyPosition);
    }

    static const BodyBox& Box(const char* bodyName)
    {
        for (const BodyBox& box : BODIES) {
            if (std::string("Display") + bodyName == box.section)
                return box;
        }
        // Reached for a name that is not in the table; the names in HINGES and JOINTS all are.
        return BODIES[0];
    }

    // A skinned model's skeleton of the given number of bones in a chain, posed by a still animation.
    std::unique_ptr<AnimatedClump> Soldier(int boneCount)
    {
        // The model is written to a file and loaded back, because AnimatedClump takes its skeleton
        // from a file.
        gfx::Clump model;
        gfx::Frame* root = new gfx::Frame();
        model.SetFrame(root);
        gfx::Frame* parent = root;
        // The animation belongs to the fixture and is filled anew by each call, so the old bones
        // have to go first. As a fixture member it outlives the soldiers, which are locals of the
        // tests and are given its address.
        still.nodes.clear();
        for (int i = 0; i < boneCount; ++i) {
            gfx::Frame* bone = new gfx::Frame();
            bone->Translate({0.0f, 0.05f, 0.0f}, gfx::Combine::Replace);
            parent->AddChild(bone);
            parent = bone;
            // One key at time 0 with no rotation and the same offset as the frame, so playing it
            // leaves the chain as it was built.
            still.nodes.push_back({{0.0f, {{}, {0.0f, 0.05f, 0.0f}}}});
        }
        // The hierarchy hangs on the first bone, not on the root frame, so the bone count must be
        // at least 1.
        root->GetChildren()[0]->SetHierarchy(new gfx::Hierarchy(boneCount, 0));
        EXPECT_TRUE(model.WriteFile("soldier.dff"));
        auto soldier = std::make_unique<AnimatedClump>();
        EXPECT_TRUE(soldier->LoadClump("soldier.dff", ""));
        EXPECT_TRUE(soldier->AddSharedAnimation(&still));
        return soldier;
    }

    static Quaternion BoneRotation(AnimatedClump& soldier, int bone)
    {
        // Reads the pose held by the interpolator, not the matrix of the bone's frame.
        const gfx::Quaternion& q = soldier.GetHierarchy()->GetInterpolator().GetPose(bone).rotation;
        return Quaternion(q.w, q.x, q.y, q.z);
    }

    gfx::Animation still;
};

} // namespace

TEST_F(RagdollTestTest, PartsAreBoxesOnlyAtTheLowestDetail)
{
    WW2Parameters::Instance()->quality = 0;
    RagdollTest boxes;
    EXPECT_EQ(Part(boxes, 0)->GetShape()->GetType(), phys::ShapeType::Box);
    // The setting is read when a ragdoll is made, so it has to change before the next one is
    // constructed.
    WW2Parameters::Instance()->quality = 1;
    RagdollTest convex;
    EXPECT_EQ(Part(convex, 0)->GetShape()->GetType(), phys::ShapeType::ConvexHull);
}

TEST_F(RagdollTestTest, EachRagdollCollidesWithOthersButNotWithItself)
{
    phys::World* world = HavokEngine::Instance()->GetWorld();
    auto first = std::make_unique<RagdollTest>();
    auto second = std::make_unique<RagdollTest>();
    EXPECT_NE(first->GetSystemGroup(), 0);
    EXPECT_NE(first->GetSystemGroup(), second->GetSystemGroup());
    // Counted on top of the bodies the fixture already knows: two ragdolls of 11 parts each.
    EXPECT_EQ(world->GetBodies().size(), bodies.size() + 22);
    EXPECT_EQ(world->GetConstraints().size(), size_t(2 * JOINT_COUNT));
    uint32_t torso = Part(*first, TORSO)->GetFilterInfo();
    // Both parts carry the same system group, which turns their collision off; the same part of
    // the other ragdoll differs in its group and does collide.
    EXPECT_FALSE(world->IsCollisionEnabled(torso, Part(*first, 0)->GetFilterInfo()));
    EXPECT_TRUE(world->IsCollisionEnabled(torso, Part(*second, 0)->GetFilterInfo()));

    UnloadRagdollDefinition(); // the ragdolls keep the shapes they use
    StepSeconds(0.1f);
    // The first ragdoll is taken out by hand and then destroyed, the second is just destroyed.
    // Both ways have to leave the world as it was, and the first must not remove anything twice.
    first->RemoveFromWorld();
    EXPECT_EQ(world->GetBodies().size(), bodies.size() + 11);
    EXPECT_EQ(world->GetConstraints().size(), size_t(JOINT_COUNT)) << "the joints leave with their bodies";
    first.reset();
    second.reset();
    EXPECT_TRUE(world->GetConstraints().empty());
    EXPECT_EQ(world->GetBodies().size(), bodies.size());
}

TEST_F(RagdollTestTest, APoseBendsTheLimbsAndPlacingKeepsThemBent)
{
    RagdollTest ragdoll;
    ragdoll.SetPose(nullptr, 1, 0);
    ExpectRotation(RotationOf(Part(ragdoll, 0)), Turn(45.0f, VECTOR3_Y));
    ExpectRotation(RotationOf(Part(ragdoll, 3)), Turn(-45.0f, VECTOR3_Y));
    // 110 at the knee, -90 at the hip
    ExpectRotation(RotationOf(Part(ragdoll, 5)), Turn(20.0f, VECTOR3_X));
    // Turns add up down the leg: this thigh's -90 and the knee's 110 give the shin its 20. The
    // other thigh stays straight, so the 90 of its shin comes from the knee alone.
    ExpectRotation(RotationOf(Part(ragdoll, 7)), Turn(-90.0f, VECTOR3_X));
    ExpectRotation(RotationOf(Part(ragdoll, 6)), Turn(90.0f, VECTOR3_X));
    ExpectRotation(RotationOf(Part(ragdoll, 8)), QUATERNION_IDENTITY);
    ExpectRotation(RotationOf(Part(ragdoll, 10)), QUATERNION_IDENTITY);
    // Kept to show that placing moves the bent ragdoll as it is: a placement that started again
    // from the description would put the shin back below the pelvis.
    Vector3 shin = PositionOf(Part(ragdoll, 5)) - PositionOf(Part(ragdoll, PELVIS));

    ragdoll.SetPosition(VECTOR3_ZERO);
    ragdoll.SetRotation(QUATERNION_IDENTITY);
    ExpectVector(PositionOf(Part(ragdoll, PELVIS)), VECTOR3_ZERO);
    ExpectVector(PositionOf(Part(ragdoll, 5)), shin);
    ExpectRotation(RotationOf(Part(ragdoll, 5)), Turn(20.0f, VECTOR3_X));

    RagdollTest other;
    other.SetPose(nullptr, 7, 0);
    // any other pose is pose 2
    ExpectRotation(RotationOf(Part(other, 2)), Turn(-75.0f, VECTOR3_Y));
    ExpectRotation(RotationOf(Part(other, 5)), QUATERNION_IDENTITY);
}

TEST_F(RagdollTestTest, PlacingMovesTheWholeRagdollRigidly)
{
    RagdollTest ragdoll;
    // The offset is (0, 0, 0.27). Turned by -90 degrees about X it becomes (0, 0.27, 0), which
    // puts the torso at y = 1.27 when the pelvis is at 1.
    Vector3 torsoOffset = BODIES[TORSO].position - BODIES[PELVIS].position;
    Quaternion standUp = Turn(-90.0f, VECTOR3_X);
    ragdoll.SetRotation(standUp);
    ragdoll.SetPosition(Vector3(3.0f, 1.0f, -2.0f));
    ExpectVector(*ragdoll.GetPosition(), Vector3(3.0f, 1.0f, -2.0f));
    ExpectVector(PositionOf(Part(ragdoll, PELVIS)), Vector3(3.0f, 1.0f, -2.0f));
    ExpectRotation(RotationOf(Part(ragdoll, PELVIS)), standUp);
    ExpectVector(PositionOf(Part(ragdoll, TORSO)), Vector3(3.0f, 1.0f, -2.0f) + standUp.Rotate(torsoOffset));
    EXPECT_GT(PositionOf(Part(ragdoll, TORSO)).y, 1.2f) << "the description's Z turned up";
}

TEST_F(RagdollTestTest, ADroppedRagdollFallsAndSettlesWithinItsJoints)
{
    // The box is 1 high and centred at -0.5, so its top is the plane y = 0; a mass of 0 keeps it
    // fixed.
    Add(RigidBodyFactory::CreateBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, 0.0f));
    RagdollTest ragdoll;
    ragdoll.SetPose(nullptr, 0, 0);
    ragdoll.SetRotation(Turn(-90.0f, VECTOR3_X));
    // In the description the shins end 0.82 below the pelvis, so a pelvis at 1.2 leaves a drop of
    // about 0.38.
    ragdoll.SetPosition(Vector3(0.0f, 1.2f, 0.0f));
    StepSeconds(6.0f);

    const Ragdoll& bodies = ragdoll.GetRagdoll();
    for (const Ragdoll::Part& part : bodies.GetParts()) {
        EXPECT_GT(PositionOf(part.body).y, 0.0f) << part.name << " on the floor";
        EXPECT_LT(PositionOf(part.body).y, 0.5f) << part.name << " fell down";
        EXPECT_LT(FromKit(part.body->GetLinearVelocity()).Length(), 0.2f) << part.name << " at rest";
    }
    // Each joint's pivot, carried by either body, is still one point.
    auto carried = [&](const char* name, const Vector3& pivot) {
        phys::Body* body = bodies.FindBody(name);
        return Carried(body, Box(name).position, pivot);
    };
    for (const Hinge& hinge : HINGES) {
        if (!hinge.limited)
            continue;
        EXPECT_LT((carried(hinge.a, hinge.pivot) - carried(hinge.b, hinge.pivot)).Length(), 0.05f) << hinge.section;
    }
    for (int i = 0; i < 4; ++i) {
        // The joint counts the opposite way from the description, so the limits swap places and
        // signs: an elbow's 0 to 2.2 becomes -2.2 to 0. The 0.15 leaves room for the solver's
        // softness.
        float angle = static_cast<phys::HingeConstraint*>(bodies.GetConstraints()[i])->GetAngle();
        EXPECT_GE(angle, -HINGES[i].maxAngle - 0.15f) << HINGES[i].section;
        EXPECT_LE(angle, -HINGES[i].minAngle + 0.15f) << HINGES[i].section;
    }
    for (const Joint& joint : JOINTS) {
        EXPECT_LT((carried(joint.a, joint.pivot) - carried(joint.b, joint.pivot)).Length(), 0.05f) << joint.section;
        // The limb's twist axis stays inside the cone about the other body's turned axis.
        Vector3 limb = RotationOf(bodies.FindBody(joint.a)).Rotate(joint.twist);
        Vector3 cone = RotationOf(bodies.FindBody(joint.b))
                           .Rotate(Ragdoll::ConeAxis(joint.twist, joint.plane, joint.coneMin, joint.coneMax));
        // Half the width of the range is the cone's opening, with 0.2 of slack: a shoulder may lie
        // up to 0.7 + 0.2 = 0.9 from the axis.
        EXPECT_LT(AngleBetween(limb, cone), (joint.coneMax - joint.coneMin) * 0.5f + 0.2f) << joint.section;
    }
}

TEST_F(RagdollTestTest, TheModelTakesThePelvisPlaceAndTheBodiesRelativeRotations)
{
    // Bones up to index 31 are read below, so the chain has to be longer than that.
    std::unique_ptr<AnimatedClump> soldier = Soldier(40);
    ASSERT_NE(soldier->GetHierarchy(), nullptr);
    RagdollTest ragdoll;
    ragdoll.ApplyToClump(soldier.get(), 0.0f);
    // at rest every driven bone keeps its rest rotation
    ExpectRotation(BoneRotation(*soldier, 2), Quaternion(0.99878f, -0.049748f, 0.0f, 0.0f), 1e-3f);
    ExpectRotation(BoneRotation(*soldier, 30), Quaternion(-0.021871f, 0.29687f, 0.071167f, 0.95197f), 1e-3f);
    // an undriven bone keeps the model's
    ExpectRotation(BoneRotation(*soldier, 5), QUATERNION_IDENTITY);
    // With the pelvis unturned the model's origin lies 1 below it along Z, and the quarter turn
    // about X brings the model's Y axis onto the description's Z.
    ExpectVector(*soldier->GetPosition(), BODIES[PELVIS].position + Vector3(0.0f, 0.0f, -1.0f));
    ExpectRotation(*soldier->GetRotation(), Turn(90.0f, VECTOR3_X));

    // Bend the knee of the +X leg and turn the torso: the bones follow, with the corrections of their frames.
    ragdoll.SetPose(nullptr, 1, 0);
    // The torso is turned alone and no step follows, so the joints do not pull its neighbours
    // along and the relative angles stay exact.
    phys::Body* torso = Part(ragdoll, TORSO);
    phys::Transform turned = torso->GetTransform();
    turned.rotation = ToKit(Turn(30.0f, VECTOR3_Z));
    torso->SetTransform(turned);
    ragdoll.ApplyToClump(soldier.get(), 0.0f);
    ExpectRotation(BoneRotation(*soldier, 2), Quaternion(0.99878f, -0.049748f, 0.0f, 0.0f) * Turn(30.0f, VECTOR3_Z),
                   1e-3f);
    // The thigh is at -90 and the shin at 20, so the shin is turned by 110 relative to the thigh.
    ExpectRotation(BoneRotation(*soldier, 31),
                   Quaternion(-0.40608f, -0.040065f, 0.88457f, -0.22574f) * Turn(110.0f, VECTOR3_X), 1e-3f);
    Quaternion arm = Turn(-30.0f, VECTOR3_Z) * Turn(45.0f, VECTOR3_Y); // upper arm +X relative to the torso
    // Multiplying by this turn and its inverse expresses the arm's rotation in the bone's axes: a
    // turn about Y becomes one about -X, while a turn about Z stays the same.
    Quaternion correction = Turn(90.0f, VECTOR3_Z);
    ExpectRotation(BoneRotation(*soldier, 8),
                   Quaternion(0.98994f, -0.002972f, 0.003513f, -0.1417f) * correction * arm * correction.Inverse(),
                   1e-3f);

    // The pose reached the bone's frame.
    const gfx::Matrix& frame = soldier->GetHierarchy()->GetNodeFrame(31)->GetModelling();
    gfx::Matrix expected =
        gfx::Matrix::FromRotation(soldier->GetHierarchy()->GetInterpolator().GetPose(31).rotation, {0.0f, 0.05f, 0.0f});
    EXPECT_NEAR(frame.up.y, expected.up.y, 1e-5f);
    EXPECT_NEAR(frame.at.z, expected.at.z, 1e-5f);
}

TEST_F(RagdollTestTest, AShortSkeletonOrABadDescriptionMovesNothing)
{
    // With 10 bones the higher driven ones do not exist, yet bone 2 still has to get its rotation.
    std::unique_ptr<AnimatedClump> small = Soldier(10);
    RagdollTest ragdoll;
    ragdoll.ApplyToClump(small.get(), 0.0f);
    ExpectRotation(BoneRotation(*small, 2), Quaternion(0.99878f, -0.049748f, 0.0f, 0.0f), 1e-3f);
    ragdoll.ApplyToClump(nullptr, 0.0f);

    UnloadRagdollDefinition();
    std::string ini = StandardIni();
    // Objects are numbered from 1, so the pelvis at index 9 is Object10. The 22 replaced
    // characters are the whole searched text.
    ini.replace(ini.find("Object10Type=RigidBody"), 22, "Object10Type=Nothing"); // no pelvis
    WriteStandard(directory, ini);
    LoadRagdollDefinition();
    // Taken while the first ragdoll is still in the world, so the check below concerns the broken
    // one alone.
    size_t inWorld = HavokEngine::Instance()->GetWorld()->GetBodies().size();
    RagdollTest broken;
    EXPECT_NE(ReadLog().find("RagdollTest: the ragdoll description makes 10 bodies, 11 with a pelvis are needed"),
              std::string::npos);
    EXPECT_TRUE(broken.GetRagdoll().GetParts().empty());
    EXPECT_EQ(HavokEngine::Instance()->GetWorld()->GetBodies().size(), inWorld);
    broken.SetPose(nullptr, 1, 0);
    broken.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    std::unique_ptr<AnimatedClump> soldier = Soldier(40);
    broken.ApplyToClump(soldier.get(), 0.0f);
    // The bone keeps the animation's rotation. Compared with line one of this test, where the bone
    // got its rest rotation, the default tolerance is fine enough to tell the two apart.
    ExpectRotation(BoneRotation(*soldier, 2), QUATERNION_IDENTITY);
}
