/*
 * Drives a raycast vehicle over a wide mesh floor and checks its wheels, speed, steering, braking
 * and reversing. The fixture puts an action into the world that passes each step on to the
 * vehicle, so a test just sets the pedal or steering, lets time pass and reads the result.
 */
#include "PhysScene.h"

#include "platform/phys/Action.h"
#include "platform/phys/RaycastVehicle.h"

#include <gtest/gtest.h>

#include <memory>

using namespace phys;

namespace
{

class DriveAction : public Action
{
public:
    DriveAction(Body* chassis, RaycastVehicle* vehicle) : Action(chassis), vehicle(vehicle) {}
    void Apply(float stepLength) override { vehicle->Step(stepLength); }

private:
    // Not owned. The action must be out of the world before the vehicle is deleted, or the next
    // step would call through a dangling pointer.
    RaycastVehicle* vehicle;
};

class PhysVehicle : public ::testing::Test
{
protected:
    PhysVehicle() : world(new World), floor(MakeFloor(300.0f, 30, 0.0f))
    {
        AddMeshBody(*world, floor);
        // As the car builds itself: the vehicle first, then its chassis joins the world.
        chassis = CreateBox({0, 1.2f, 0}, {1.0f, 0.4f, 2.0f}, 1.0f);
        vehicle.reset(RaycastVehicle::Create(world, chassis, VehicleInfo()));
        world->AddBody(chassis);
        action = new DriveAction(chassis, vehicle.get());
        world->AddAction(action);
    }

    ~PhysVehicle() override
    {
        // The action goes first because it calls the vehicle, and the vehicle goes before the
        // test's reference to the chassis it was built on. The world is a member and is released
        // after this body has run.
        world->RemoveAction(action);
        action->RemoveReference();
        vehicle.reset();
        chassis->RemoveReference();
    }

    Ref<World> world;
    TestMesh floor;
    Body* chassis = nullptr;
    std::unique_ptr<RaycastVehicle> vehicle;
    DriveAction* action = nullptr;
};

} // namespace

TEST_F(PhysVehicle, RestsOnItsWheels)
{
    ASSERT_NE(vehicle, nullptr);
    // The box was made with mass 1, so the 750 comes from building the vehicle around it.
    EXPECT_FLOAT_EQ(chassis->GetMass(), 750.0f);
    // After one step the car is still too high for its wheels to reach the floor.
    world->Step(1.0f / 60.0f);
    for (int wheel = 0; wheel < vehicle->GetWheelCount(); ++wheel)
        EXPECT_FALSE(vehicle->IsWheelInContact(wheel)) << wheel;

    StepSeconds(*world, 2.0f);

    for (int wheel = 0; wheel < vehicle->GetWheelCount(); ++wheel)
        EXPECT_TRUE(vehicle->IsWheelInContact(wheel)) << wheel;
    EXPECT_LT(vehicle->GetSpeedKmh(), 0.5f);
    EXPECT_GT(chassis->GetPosition().y, 0.5f);
    EXPECT_EQ(vehicle->GetGear(), 0);
    EXPECT_FLOAT_EQ(vehicle->GetEngineRpm(), 1000.0f);
}

TEST_F(PhysVehicle, DrivesForwardSteersRightAndBrakes)
{
    StepSeconds(*world, 1.0f);
    // A negative pedal drives forward and a positive one brakes.
    vehicle->GetInput().pedal = -1.0f;
    StepSeconds(*world, 3.0f);

    Vector4 position = chassis->GetPosition();
    EXPECT_GT(position.z, 5.0f);
    EXPECT_NEAR(position.x, 0.0f, 0.5f);
    EXPECT_GT(vehicle->GetSpeedKmh(), 20.0f);
    EXPECT_GT(vehicle->GetForwardSpeed(), 0.0f);
    EXPECT_FALSE(vehicle->IsReversing());

    // Facing +Z with Y up, the car's right is -X.
    vehicle->GetInput().steering = 1.0f;
    StepSeconds(*world, 1.0f);
    EXPECT_LT(chassis->GetPosition().x, position.x - 1.0f);
    EXPECT_FLOAT_EQ(vehicle->GetSteering(), 1.0f);

    vehicle->GetInput().steering = 0.0f;
    vehicle->GetInput().pedal = 1.0f;
    float before = vehicle->GetSpeedKmh();
    StepSeconds(*world, 1.0f);
    EXPECT_LT(vehicle->GetSpeedKmh(), before - 10.0f);
}

TEST_F(PhysVehicle, BrakingAtAStandstillReverses)
{
    StepSeconds(*world, 1.0f);
    // The pedal that brakes a rolling car drives a standing one backwards.
    vehicle->GetInput().pedal = 1.0f;
    StepSeconds(*world, 2.0f);

    EXPECT_TRUE(vehicle->IsReversing());
    EXPECT_LT(vehicle->GetForwardSpeed(), -1.0f);
    EXPECT_LT(chassis->GetPosition().z, -0.5f);
}
