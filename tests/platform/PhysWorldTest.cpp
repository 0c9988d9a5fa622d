/*
 * Runs the physics world through short simulations and checks what comes out: bodies at rest or
 * pushed, membership, reference counts, actions, contacts, error reports, properties and joint
 * limits. The usual order is to create a body, add it to a world, step and read its state. The
 * test keeps its own reference to what it creates, so the expected counts are that one plus those
 * of the world and the constraints. The installed error handler is shared state outside the world,
 * and the test that sets it also takes it out.
 */
#include "PhysScene.h"

#include "platform/phys/Action.h"
#include "platform/phys/Constraint.h"
#include "platform/phys/ContactCollector.h"
#include "platform/phys/ErrorHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace phys;

namespace
{

class CountingAction : public Action
{
public:
    explicit CountingAction(Body* entity) : Action(entity) {}
    void Apply(float stepLength) override
    {
        ++calls;
        lastLength = stepLength;
    }

    int calls = 0;
    float lastLength = 0.0f;
};

} // namespace

TEST(PhysWorld, BoxFallsAndRestsOnMeshGround)
{
    Ref<World> world(new World);
    TestMesh floor = MakeFloor(50.0f, 10, 0.0f);
    AddMeshBody(*world, floor);
    // Locals are destroyed in reverse order, so the test's reference to the box goes first and the
    // world, which has one of its own, is released last.
    Ref<Body> box(CreateBox({2.0f, 5.0f, 3.0f}, {0.5f, 0.5f, 0.5f}, 10.0f));
    world->AddBody(box);

    StepSeconds(*world, 4.0f);

    Vector4 position = box->GetPosition();
    EXPECT_NEAR(position.y, 0.5f, 0.05f);
    EXPECT_NEAR(position.x, 2.0f, 0.1f);
    EXPECT_NEAR(position.z, 3.0f, 0.1f);
    EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 0.05f);
    // StepSeconds makes int(4 * 60 + 0.5) = 240 steps, and each call of Step has to count as one.
    EXPECT_EQ(world->GetStepCount(), 240);
    EXPECT_FLOAT_EQ(world->GetLastStepLength(), 1.0f / 60.0f);
}

// The world's contact pools are smaller than the library's: contacts beyond them work as the first ones do.
TEST(PhysWorld, MoreBoxesThanTheContactPoolsHoldAllComeToRest)
{
    Ref<World> world(new World);
    TestMesh floor = MakeFloor(60.0f, 12, 0.0f);
    AddMeshBody(*world, floor);
    std::vector<Body*> boxes;
    for (int i = 0; i < 640; ++i) {
        // Rows of 26 boxes, 4 units apart, so neighbours don't touch and the contacts are with the
        // floor. The last box, i = 639, is in column 15 of row 24 at x = 10, z = 46, still inside
        // the floor's 60. They start 0.1 above their resting height.
        boxes.push_back(
            CreateBox({-50.0f + 4.0f * float(i % 26), 0.6f, -50.0f + 4.0f * float(i / 26)}, {0.5f, 0.5f, 0.5f}, 10.0f));
        world->AddBody(boxes.back());
    }
    StepSeconds(*world, 1.0f);
    for (Body* box : boxes) {
        EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.05f);
        // The world took its own reference in AddBody, so the creator's can go while the box is
        // still in the world.
        box->RemoveReference();
    }
}

TEST(PhysWorld, FixAndKeyframedSwitchKeepMassProperties)
{
    Ref<World> world(new World);
    Ref<Body> box(CreateBox({0, 10, 0}, {0.5f, 1.0f, 1.5f}, 10.0f));
    Matrix3 inertia = box->GetInertia();
    world->AddBody(box);

    box->Fix();
    EXPECT_TRUE(box->IsFixed());
    EXPECT_TRUE(box->IsFixedByFix());
    StepSeconds(*world, 0.5f);
    // The same half second makes the box fall by more than 1 unit once it is released below, so an
    // unchanged height shows that fixing worked.
    EXPECT_FLOAT_EQ(box->GetPosition().y, 10.0f);

    box->Unfix();
    EXPECT_TRUE(box->IsDynamic());
    // Mass and inertia must be those from before Fix, since a fixed body has no use for them but
    // needs them again when it is released.
    EXPECT_FLOAT_EQ(box->GetMass(), 10.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(box->GetInertia().m[i][i], inertia.m[i][i]);
    StepSeconds(*world, 0.5f);
    EXPECT_LT(box->GetPosition().y, 9.0f);

    // The box is falling at this point. Keyframed, it must stop at once and not go on with the
    // speed it had, as nothing here moves it by hand.
    box->SetKeyframed(true);
    float height = box->GetPosition().y;
    StepSeconds(*world, 0.5f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, height);
    box->SetKeyframed(false);
    // Leaving the keyframed state has to bring back the earlier motion type and not just any
    // dynamic one.
    EXPECT_EQ(box->GetMotionType(), MotionType::BoxInertia);
    EXPECT_FLOAT_EQ(box->GetMass(), 10.0f);
    StepSeconds(*world, 0.5f);
    EXPECT_LT(box->GetPosition().y, height - 0.5f);
}

TEST(PhysWorld, KeyframedBodyPushesDynamicOnes)
{
    Ref<World> world(new World(WorldInfo{{0, 0, 0, 0}}));
    Ref<Body> pusher(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 100.0f));
    pusher->SetKeyframed(true);
    Ref<Body> crate(CreateBox({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(pusher);
    world->AddBody(crate);

    for (int i = 1; i <= 60; ++i) {
        // Moved by 0.05 a step, the pusher closes the gap of 1.2 - 0.5 - 0.5 = 0.2 in about four
        // steps and ends at x = 3 with its face at 3.5. The crate can be beyond 3 only if it was
        // pushed along.
        pusher->SetPosition({0.05f * float(i), 0, 0});
        world->Step(1.0f / 60.0f);
    }

    EXPECT_GT(crate->GetPosition().x, 3.0f);
    // The contact must not push back: a keyframed body stays exactly where it was put.
    EXPECT_FLOAT_EQ(pusher->GetPosition().x, 3.0f);
}

TEST(PhysWorld, RemovingABodyRemovesItsConstraintsAndActions)
{
    Ref<World> world(new World);
    Ref<Body> a(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    Ref<Body> b(CreateBox({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(a);
    world->AddBody(b);
    Ref<HingeConstraint> hinge(HingeConstraint::Create(a, b, {0.5f, 0, 0}, {0, 0, 1}));
    Ref<CountingAction> action(new CountingAction(b));
    ASSERT_TRUE(world->AddConstraint(hinge));
    ASSERT_TRUE(world->AddAction(action));
    EXPECT_EQ(hinge->GetReferenceCount(), 2);

    // The hinge has to go although its other body stays in the world, because it can't work with
    // one end outside. The action goes with the body it was made for.
    ASSERT_TRUE(world->RemoveBody(b));

    EXPECT_TRUE(world->GetConstraints().empty());
    EXPECT_TRUE(world->GetActions().empty());
    EXPECT_EQ(hinge->GetWorld(), nullptr);
    // The test's own references are the only ones left, so the world has kept neither the hinge
    // nor the action.
    EXPECT_EQ(hinge->GetReferenceCount(), 1);
    EXPECT_EQ(action->GetReferenceCount(), 1);
    EXPECT_FALSE(world->RemoveBody(b));
    // Stepping on would run into any trace of the removed body that was left in the world.
    StepSeconds(*world, 0.1f);
}

TEST(PhysWorld, AddAndRemoveRespectWorldMembership)
{
    Ref<World> world(new World);
    Ref<World> other(new World);
    Ref<Body> box(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));

    EXPECT_FALSE(world->RemoveBody(box));
    EXPECT_TRUE(world->AddBody(box));
    EXPECT_FALSE(world->AddBody(box));
    // A body belongs to one world at a time, and only that world can remove it.
    EXPECT_FALSE(other->AddBody(box));
    EXPECT_FALSE(other->RemoveBody(box));
    EXPECT_EQ(world->GetBodies().size(), 1u);
    // The refused calls must not take a reference: one is the test's and one is that of the world
    // that accepted the box.
    EXPECT_EQ(box->GetReferenceCount(), 2);
}

TEST(PhysWorld, ReleasingTheWorldReleasesWhatItHolds)
{
    // A plain pointer instead of Ref, because the test gives up the world's only reference halfway
    // through and Ref would release it again.
    World* world = new World;
    Ref<Body> a(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    Ref<Body> b(CreateBox({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(a);
    world->AddBody(b);
    Ref<HingeConstraint> hinge(HingeConstraint::Create(a, b, {0.5f, 0, 0}, {0, 0, 1}));
    world->AddConstraint(hinge);
    EXPECT_EQ(a->GetReferenceCount(), 3); // creator, world, constraint

    world->RemoveReference();

    // The creator and the hinge still hold the body. The hinge outlives the world, as the test has
    // a reference to it, and keeps its bodies alive.
    EXPECT_EQ(a->GetReferenceCount(), 2);
    EXPECT_EQ(hinge->GetReferenceCount(), 1);
    EXPECT_EQ(a->GetWorld(), nullptr);
}

TEST(PhysWorld, ActionsRunOncePerSubStep)
{
    Ref<World> world(new World);
    Ref<Body> box(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(box);
    Ref<CountingAction> action(new CountingAction(box));
    world->AddAction(action);

    // Two different lengths, so that the last one recorded shows whether the action got the length
    // of the current step.
    world->Step(0.01f);
    world->Step(0.02f);

    EXPECT_EQ(action->calls, 2);
    EXPECT_FLOAT_EQ(action->lastLength, 0.02f);
}

TEST(PhysWorld, ContactCollectorGathersTheBodysContactsEachSubStep)
{
    Ref<World> world(new World);
    TestMesh floor = MakeFloor(10.0f, 2, 0.0f);
    Body* ground = AddMeshBody(*world, floor);
    // The underside starts 0.02 above the floor, so contact comes early in the half second.
    Ref<Body> box(CreateBox({0, 0.52f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(box);
    // Declared after the box and the world, so it is destroyed before both while still attached.
    ContactCollector collector;
    collector.Attach(box);

    StepSeconds(*world, 0.5f);

    ASSERT_FALSE(collector.GetContacts().empty());
    const ContactPoint& contact = collector.GetContacts().front();
    // Either body may be A or B, so both orders pass.
    EXPECT_TRUE((contact.bodyA == box && contact.bodyB == ground) || (contact.bodyA == ground && contact.bodyB == box));
    size_t gathered = collector.GetContacts().size();
    world->Step(1.0f / 60.0f);
    // Contacts add up over the steps until Clear; a further step must not replace those gathered
    // before.
    EXPECT_GT(collector.GetContacts().size(), gathered);
    collector.Clear();
    EXPECT_TRUE(collector.GetContacts().empty());
}

namespace
{

class RecordingHandler : public ErrorHandler
{
public:
    void Report(const char* kind, const char* message, const char*, int) override
    {
        // The text is copied into a string, so the record doesn't depend on how long the caller's
        // pointers stay valid.
        reports.push_back(std::string(kind) + ": " + message);
    }
    std::vector<std::string> reports;
};

} // namespace

TEST(PhysWorld, ReportsGoThroughTheInstalledHandlerAndEscapedBodiesFreeze)
{
    Ref<RecordingHandler> handler(new RecordingHandler);
    SetErrorHandler(handler);
    // Installing a handler takes a reference, so it stays alive even if its creator lets go.
    EXPECT_EQ(handler->GetReferenceCount(), 2);

    BodyInfo info; // no shape
    EXPECT_EQ(Body::Create(info), nullptr);
    WorldInfo small;
    small.extent = 10.0f;
    Ref<World> world(new World(small));
    Ref<Body> box(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    world->AddBody(box);
    // At 1200 units a second one step of 1/60 covers 20 units, which is well past the extent of
    // 10.
    box->SetLinearVelocity({0, 0, 1200});
    world->Step(1.0f / 60.0f);
    float escaped = box->GetPosition().z;
    // Six more steps must neither move the frozen body nor report it again; the list below has to
    // hold exactly two entries.
    StepSeconds(*world, 0.1f);
    EXPECT_GT(escaped, 10.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().z, escaped);

    // Taken out before the test ends, or reports from later tests would go to this handler too.
    SetErrorHandler(nullptr);
    EXPECT_EQ(handler->GetReferenceCount(), 1);
    ASSERT_EQ(handler->reports.size(), 2u);
    EXPECT_EQ(handler->reports[0], "Body: body without shape");
    EXPECT_EQ(handler->reports[1], "World: a body left the world extent and was frozen");
}

TEST(PhysWorld, PropertiesAreAnOrderedListOfPointerSizedValues)
{
    Ref<Body> box(CreateBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1.0f));
    int owner = 0;

    box->SetProperty(8448, reinterpret_cast<intptr_t>(&owner));
    box->SetProperty(16385, 1);
    // Setting a key again replaces its value. The address is only compared and never followed; it
    // shows that a full pointer fits.
    box->SetProperty(8448, reinterpret_cast<intptr_t>(&owner) + 8);

    EXPECT_EQ(box->GetProperty(8448), reinterpret_cast<intptr_t>(&owner) + 8);
    EXPECT_EQ(box->GetProperty(16385), 1);
    EXPECT_TRUE(box->HasProperty(16385));
    EXPECT_FALSE(box->HasProperty(8464));
    // A missing key reads as 0, so only HasProperty can tell it from a stored 0.
    EXPECT_EQ(box->GetProperty(8464), 0);
    box->RemoveProperty(8448);
    EXPECT_FALSE(box->HasProperty(8448));
}

TEST(PhysWorld, HingeAndRagdollLimitsHold)
{
    Ref<World> world(new World);
    // Mass 0 means the box isn't dynamic, so anchor and shoulder hold their pivots in place while
    // door and limb swing below them.
    Ref<Body> anchor(CreateBox({0, 5, 0}, {0.2f, 0.2f, 0.2f}, 0.0f));
    Ref<Body> door(CreateBox({0, 4, 0}, {0.1f, 0.7f, 0.1f}, 1.0f));
    Ref<Body> limb(CreateBox({3, 4, 0}, {0.1f, 0.7f, 0.1f}, 1.0f));
    Ref<Body> shoulder(CreateBox({3, 5, 0}, {0.2f, 0.2f, 0.2f}, 0.0f));
    for (Body* body : {anchor.get(), door.get(), limb.get(), shoulder.get()})
        world->AddBody(body);
    Ref<HingeConstraint> hinge(HingeConstraint::Create(anchor, door, {0, 5, 0}, {0, 0, 1}));
    hinge->SetLimits(-0.3f, 0.2f);
    Ref<RagdollConstraint> joint(RagdollConstraint::Create(shoulder, limb, {3, 5, 0}, {0, -1, 0}, {1, 0, 0}));
    joint->SetConeLimit(0.4f);
    joint->SetPlaneLimits(-0.4f, 0.4f);
    joint->SetTwistLimits(-0.2f, 0.2f);
    world->AddConstraint(hinge);
    world->AddConstraint(joint);

    door->SetLinearVelocity({6, 0, 0});
    limb->SetLinearVelocity({4, 0, 4});
    float widest = 0.0f;
    float lowest = 10.0f;
    for (int i = 0; i < 120; ++i) {
        world->Step(1.0f / 60.0f);
        // The extremes are kept over all steps, because a limit broken for a moment would not show
        // in the final pose.
        widest = std::max(widest, hinge->GetAngle());
        lowest = std::min(lowest, limb->GetPosition().y);
    }

    // Swinging toward +x turns the door right-handed about +z, up to its upper limit.
    EXPECT_LT(widest, 0.3f);
    // The lower bound proves that the door swung out towards its limit; a door that hardly moved
    // would pass the upper bound alone.
    EXPECT_GT(widest, 0.15f);
    // The limb's centre stays within the cone of 0.4 around the hanging direction, 1 unit below the pivot.
    Vector4 offset = limb->GetPosition();
    float sideways = std::hypot(offset.x - 3.0f, offset.z);
    // The check allows sin(0.5), about 0.48, where the limit itself gives sin(0.4), about 0.39,
    // which leaves room for a joint that yields a little.
    EXPECT_LT(sideways, std::sin(0.5f));
    EXPECT_GT(lowest, 3.95f); // the joint holds the limb at its pivot
    // The limb's centre started 1 unit from the pivot and must still be that far away, however it
    // swung.
    EXPECT_NEAR(std::hypot(sideways, offset.y - 5.0f), 1.0f, 0.02f);
}
