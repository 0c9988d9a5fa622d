/*
 * Steps a car through a physics world frame by frame and checks its motion, its steering wheel
 * animation and the messages it sends to what it rams. The fixture builds a fresh car for each
 * test, and Drive feeds the driver input, steps the physics and then updates the car. Obstacles
 * are boxes whose owner property points at an element that tallies the messages it receives. The
 * cost of a collision is read from the shared Player, so SetUp puts its health and divisor back
 * before each test.
 */
#include "tests/game/CarTest.h"

#include "elements/Truck.h"
#include "engine/GameElement.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "game/ExplosionManager.h"
#include "game/Kuebelwagen.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/Vehicle.h"
#include "platform/phys/RaycastVehicle.h"
#include "render/AnimatedClump.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;
const Vector3 START(0.0f, 0.726f, 0.0f);

// An element of a given class name on a box body; it counts its "damage" and may break at the first.
class RammedElement : public GameElement
{
public:
    explicit RammedElement(const char* className) : className(className) {}
    const char* GetClassName() const override { return className; }
    void Render() override {}
    void Update(float /*dt*/) override {}
    intptr_t OnMessage(int message, const void* data) override
    {
        MessageServer* server = MessageServer::Instance();
        if (message == server->GetMessageId("damage")) {
            damage += *static_cast<const float*>(data);
            // The flag goes up while the car is still delivering its message, so the next contact
            // already finds the element destroyed.
            if (breaks)
                statusFlags |= DESTROYED;
        } else if (message == server->GetMessageId("set linear velocity")) {
            pushes++;
            // The velocity is fetched through a function because it changes with every step and
            // must be read at the moment of the push. The largest deviation is kept, so one wrong
            // push among many still shows.
            if (chassisVelocity)
                pushError =
                    std::max(pushError, (*static_cast<const Vector3*>(data) - chassisVelocity() * 1.2f).Length());
        }
        return 0;
    }

    const char* className;
    bool breaks = false;
    float damage = 0.0f;
    int pushes = 0;
    float pushError = 0.0f;
    std::function<Vector3()> chassisVelocity;
};

class KuebelwagenTest : public CarTest
{
protected:
    void SetUp() override
    {
        CarTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked again here before the car is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        Player::Instance()->health = 100.0f;
        Player::Instance()->damageDivisor = 1.0f;
        car = std::make_unique<Kuebelwagen>();
        ASSERT_TRUE(car->Init(levelPath.c_str()));
        ASSERT_NE(car->GetChassis(), nullptr);
        ASSERT_NE(car->GetVehicle()->GetDriverInput(), nullptr);
        car->GetChassis()->SetPosition(START);
    }

    void TearDown() override
    {
        // The car is destroyed by hand because, as a member, it would otherwise outlive the base
        // TearDown.
        car.reset();
        CarTest::TearDown();
    }

    // Holds one steering and pedal setting for the given time. A negative pedal drives forward: -1
    // moves the car along +z. The input is written again before each step, and the car is updated
    // after the physics, so it works on this frame's result.
    void Drive(float seconds, float steering, float pedal)
    {
        // Rounded, not truncated: 1/6 s has to give 10 frames, even if the float division lands
        // just below 10.
        for (int i = 0; i < int(std::lround(seconds / FRAME)); ++i) {
            phys::VehicleInput* input = car->GetVehicle()->GetDriverInput();
            input->steering = steering;
            input->pedal = pedal;
            StepPhysics(FRAME);
            car->Update(FRAME);
        }
    }

    std::unique_ptr<Kuebelwagen> car;
};

TEST_F(KuebelwagenTest, StandsOnItsWheelsAndDrivesForward)
{
    // One second without pedal lets the wheels take the load, so the drive is measured from a
    // settled position.
    Drive(1.0f, 0.0f, 0.0f);
    Vector3 rest = *car->GetPosition();
    EXPECT_NEAR(rest.y, START.y, 0.25f) << "the wheels carry the chassis at its start height";
    EXPECT_NEAR(rest.z, 0.0f, 0.1f);

    Drive(3.0f, 0.0f, -1.0f);
    Vector3 moved = *car->GetPosition() - rest;
    EXPECT_GT(moved.z, 10.0f) << "the car drives along its own +z";
    // The allowed drift grows with the distance: after 20 units forward the car may be 3 to the
    // side.
    EXPECT_LT(std::fabs(moved.x), moved.z * 0.15f) << "and keeps roughly straight";
    EXPECT_GT(car->GetVehicle()->GetSpeedKmh(), 20.0f);
}

// Full lock each way, and back to straight in a third of a second; the wheel's animation time follows.
TEST_F(KuebelwagenTest, SteeringWheelTurnsWithTheSteeringInput)
{
    ASSERT_EQ(car->GetSteeringWheel()->GetAnimationCount(), 1) << "the wheel's turn plays on its skeleton";
    EXPECT_FLOAT_EQ(car->GetSteeringWheel()->GetDuration(), 1.0f);
    // The animation time is (1 - turn) / 2: turn 1 gives 0, 0.5 gives 0.25, 0 gives 0.5 and -1
    // gives 1.
    struct Case {
        float steering;
        float seconds;
        float turn;
        float animationTime;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, 0.0f}, // full right
        {0.0f, 1.0f / 6.0f, 0.5f, 0.25f},
        {0.0f, 1.0f / 6.0f, 0.0f, 0.5f}, // straight after a third of a second, not past it
        {0.0f, 0.2f, 0.0f, 0.5f},
        {-1.0f, 0.5f, -1.0f, 1.0f}, // full left
    };
    // The cases run on the same car and build on each other: the second starts from the full lock
    // of the first, and 10 frames at 3 per second take the turn from 1 to 0.5. Reordering them
    // changes the expected values.
    for (const Case& c : cases) {
        Drive(c.seconds, c.steering, 0.0f);
        EXPECT_NEAR(car->GetWheelTurn(), c.turn, 0.02f) << c.steering << " for " << c.seconds;
        EXPECT_NEAR(car->GetSteeringWheel()->GetTime(), c.animationTime, 0.01f);
    }
}

// Every contact sends "damage" 7777 and a push of 1.2 times the car's velocity; the player pays for live
// trucks and tanks and for every soldier, by exact class.
TEST_F(KuebelwagenTest, RammingCostsByTheElementsClass)
{
    // Health is what is left of 100. A live truck or tank costs 160 / 10 = 16, leaving 84.
    // "TigerTank" stays at 100 although its name contains "Tank", as only the exact class name
    // counts.
    struct Case {
        const char* className;
        bool breaks;
        float health;
    };
    const Case cases[] = {
        {"Truck", true, 100.0f - 160.0f / 10.0f}, // broken by the first contact: paid once
        {"Tank", true, 100.0f - 160.0f / 10.0f},
        {"TigerTank", false, 100.0f},
        {"GenericGameElement", false, 100.0f},
    };
    Player::Instance()->damageDivisor = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Player::Instance()->health = 100.0f;
        // The previous case leaves the car moved, turned and slowed, so each one starts again from
        // the same place with a run-up of 8 along +z.
        car->GetChassis()->SetPosition(START);
        car->GetChassis()->SetRotation(QUATERNION_IDENTITY);
        car->GetChassis()->SetLinearVelocity(Vector3(0.0f, 0.0f, 8.0f));
        RammedElement element(c.className);
        element.breaks = c.breaks;
        element.chassisVelocity = [this] { return car->GetChassis()->GetLinearVelocity(); };
        RigidBody* body = AddBox(Vector3(0.0f, 1.0f, 6.0f), Vector3(3.0f, 2.0f, 1.0f), 0.0f);
        // The property holds a plain integer, so the pointer is converted to GameElement* first;
        // the address stored is then that of the GameElement base.
        body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<GameElement*>(&element)));
        Drive(1.5f, 0.0f, -1.0f);
        // The body carries a raw pointer to the element, which dies at the end of this pass, so it
        // must leave the world first.
        HavokEngine::Instance()->RemoveRigidBody(body);
        EXPECT_GE(element.damage, 7777.0f);
        // The sum is a whole multiple of 7777 for any number of contacts. Floats hold whole
        // numbers exactly up to 16777216, which leaves room for over two thousand contacts.
        EXPECT_EQ(std::fmod(element.damage, 7777.0f), 0.0f);
        EXPECT_EQ(float(element.pushes) * 7777.0f, element.damage) << "one push per contact";
        EXPECT_LT(element.pushError, 1e-4f) << "pushed on at 1.2 times the car's velocity";
        EXPECT_FLOAT_EQ(Player::Instance()->health, c.health);
    }
}

// The divisor is 1 here, so each contact costs the full 16 and health stops at zero: 3 contacts
// leave 52, while 7 would come to -12 and leave 0.
TEST_F(KuebelwagenTest, RunningOverASoldierCostsSixteenPerContact)
{
    RammedElement soldier("EnemySoldier");
    soldier.breaks = true; // a fallen soldier still costs
    RigidBody* body = AddBox(Vector3(0.0f, 0.9f, 6.0f), Vector3(0.6f, 1.8f, 0.6f), 0.0f);
    body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<GameElement*>(&soldier)));
    car->GetChassis()->SetLinearVelocity(Vector3(0.0f, 0.0f, 8.0f));
    Drive(1.5f, 0.0f, -1.0f);
    int contacts = int(std::lround(soldier.damage / 7777.0f));
    // Without a contact the formula below would expect 100 and pass with nothing tested.
    ASSERT_GT(contacts, 0);
    EXPECT_FLOAT_EQ(Player::Instance()->health, std::max(0.0f, 100.0f - 16.0f * float(contacts)));
}

// A body whose owner property names no game element (a player control's phantom, a foreign object) is not
// rammed.
TEST_F(KuebelwagenTest, AnOwnerThatIsNoElementIsSkipped)
{
    // This second car is never initialised; it only serves as a real Object that is not a
    // GameElement, so the car has a valid pointer to examine and turn down.
    Kuebelwagen other;
    RigidBody* body = AddBox(Vector3(0.0f, 1.0f, 6.0f), Vector3(3.0f, 2.0f, 1.0f), 0.0f);
    body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(&other)));
    car->GetChassis()->SetLinearVelocity(Vector3(0.0f, 0.0f, 8.0f));
    Drive(1.5f, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 100.0f);
}

// The level-6 scene on flat ground: the car drives into a parked troop truck, which the ramming destroys at the
// price of one live truck through the level's divisor.
TEST_F(KuebelwagenTest, RammingDestroysAParkedTruck)
{
    ExplosionManager::Instance()->Init();
    Player::Instance()->damageDivisor = 10.0f;
    {
        // The inner block destroys the truck before the explosion manager is shut down below.
        Truck truck;
        truck.SetPosition(Vector3(0.0f, 0.0f, 25.0f));
        truck.SetRotation(Quaternion(HALF_PI, VECTOR3_Y));
        truck.Update(FRAME);
        Drive(4.0f, 0.0f, -1.0f);
        EXPECT_EQ(truck.GetState(), PathVehicle::DESTROYED);
        // 100 - 160 / 10 = 84: the truck is paid for once, although the car keeps pushing on for
        // the rest of the four seconds.
        EXPECT_FLOAT_EQ(Player::Instance()->health, 84.0f);
        EXPECT_GT(car->GetPosition()->z, 10.0f);
    }
    ExplosionManager::Instance()->Exit();
}

// The log is the witness: unregistering an unknown listener writes "listener not found". Two Exits
// must leave no such line, and the explicit call at the end must add exactly one, which also shows
// that the phrase searched for is the right one.
TEST_F(KuebelwagenTest, ExitTwiceUnregistersOnce)
{
    EXPECT_TRUE(car->Exit());
    EXPECT_TRUE(car->Exit());
    EXPECT_EQ(car->GetChassis(), nullptr);
    EXPECT_EQ(Occurrences("listener not found"), 0u);
    // Update and Render have to cope with the chassis already gone.
    car->Update(FRAME);
    car->Render();
    MessageServer::Instance()->UnregisterListener(car.get());
    EXPECT_EQ(Occurrences("listener not found"), 1u) << "the car was no listener any more";
}

} // namespace
