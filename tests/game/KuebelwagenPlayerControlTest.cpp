/*
 * Tests the control that lets the player drive the car and fire its gun, with the car, gun,
 * physics and input wired together as in play. Actions placed in input.values reach the control
 * through the InputController when Frames runs, and the results are read from the vehicle's driver
 * input, the gun, the chassis or the Player. Damage arrives through the MessageServer instead.
 * Player is shared, so health and divisor are set anew for each test and the control is detached
 * before it is destroyed.
 */
#include "tests/game/CarTest.h"

#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MessageServer.h"
#include "game/BulletHitInfo.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/Player.h"
#include "physics/Raycaster.h"
#include "physics/Vehicle.h"
#include "platform/phys/RaycastVehicle.h"
#include "render/Clump.h"

#include <gtest/gtest.h>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;

class KuebelwagenPlayerControlTest : public CarTest
{
protected:
    void SetUp() override
    {
        CarTest::SetUp();
        // The car needs what the base fixture loads, so nothing is built after a skip or failure.
        // TearDown still runs then, which is why it tests control for null.
        if (IsSkipped() || HasFatalFailure())
            return;
        Player::Instance()->health = 100.0f;
        Player::Instance()->damageDivisor = 10.0f;
        ASSERT_TRUE(car.Init(levelPath.c_str()));
        car.GetChassis()->SetPosition(Vector3(0.0f, 0.726f, 0.0f));
        gun = std::make_unique<KuebelwagenMachinegun>(&gunModel);
        // The control takes raw pointers to the car and gun, so TearDown destroys it before either
        // of them.
        control = std::make_unique<KuebelwagenPlayerControl>(&car, gun.get());
        Player::Instance()->SetControl(control.get());
        control->Activate();
    }

    void TearDown() override
    {
        if (control) {
            control->Deactivate();
            Player::Instance()->SetControl(nullptr);
        }
        control.reset();
        gun.reset();
        car.Exit();
        CarTest::TearDown();
    }

    // Input, physics, then the control's update, as the play state runs a frame.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Input must come first so that the control's update sees this frame's actions, and
            // physics before it so that it works from the chassis position just computed.
            InputController::Instance()->Update(FRAME);
            StepPhysics(FRAME);
            control->Update(FRAME);
        }
    }

    Kuebelwagen car;
    Clump gunModel;
    std::unique_ptr<KuebelwagenMachinegun> gun;
    std::unique_ptr<KuebelwagenPlayerControl> control;
};

TEST(KuebelwagenEngineSound, RisesWithTheSpeed)
{
    EXPECT_EQ(KuebelwagenPlayerControl::EngineFrequency(0.0f), 22500);
    // Frequency grows linearly from 22500 by 150 for each unit of speed: 22500 + 75 * 150 = 33750,
    // and it has doubled at 150.
    EXPECT_EQ(KuebelwagenPlayerControl::EngineFrequency(75.0f), 33750);
    EXPECT_EQ(KuebelwagenPlayerControl::EngineFrequency(150.0f), 45000);
}

TEST_F(KuebelwagenPlayerControlTest, CarActionsBecomeTheDriversInput)
{
    struct Case {
        std::vector<const char*> held;
        float steering;
        float pedal;
    };
    // Opposite keys are settled differently: right wins over left, while accelerating and braking
    // add up to 0. A negative pedal drives forward.
    const Case cases[] = {
        {{}, 0.0f, 0.0f},
        {{"car left"}, -1.0f, 0.0f},
        {{"car right"}, 1.0f, 0.0f},
        {{"car left", "car right"}, 1.0f, 0.0f},
        {{"car accelerate"}, 0.0f, -1.0f},
        {{"car brake"}, 0.0f, 1.0f},
        {{"car accelerate", "car brake"}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Actions stay held until removed, so the previous case's keys would otherwise add to this
        // one.
        input.values.clear();
        for (const char* action : c.held)
            input.values[action] = 1.0f;
        Frames(1);
        phys::VehicleInput* driver = car.GetVehicle()->GetDriverInput();
        EXPECT_EQ(driver->steering, c.steering) << c.held.size();
        EXPECT_EQ(driver->pedal, c.pedal) << c.held.size();
    }
}

TEST_F(KuebelwagenPlayerControlTest, TheAimStaysOnTheScreen)
{
    // The movement is far larger than the screen in both directions, so the aim must stop at the
    // left and bottom edges. An offset is the pixel divided by the screen size, less 0.5, hence
    // -0.5 at the left and 0.5 at the bottom.
    input.values["look x"] = -1e6f * FRAME;
    input.values["look y"] = 1e6f * FRAME;
    Frames(2);
    EXPECT_EQ(control->GetAimX(), 0.0f);
    EXPECT_EQ(control->GetAimY(), float(HEIGHT));
    EXPECT_FLOAT_EQ(gun->cursorOffsetX, -0.5f);
    EXPECT_FLOAT_EQ(gun->cursorOffsetY, 0.5f);
    EXPECT_EQ(gun->cursorPixelY, float(HEIGHT));

    input.values["look x"] = 300.0f * FRAME; // three pixels a frame
    input.values["look y"] = 0.0f;
    // Ten frames of three pixels reach 30 only if the aim starts from the edge itself, so the
    // overshoot from before must not have been stored.
    Frames(10);
    EXPECT_NEAR(control->GetAimX(), 30.0f, 1e-3f);
}

// The gun is the weapon the HUD counts.
TEST_F(KuebelwagenPlayerControlTest, AutofireEmptiesTheClip)
{
    EXPECT_EQ(control->GetWeapon(), gun.get());
    input.values["autofire"] = 1.0f;
    // One second fires about 20 rounds, so the clip of 50 is partly used and no reload refills the
    // count before it is checked.
    Frames(60);
    EXPECT_LT(gun->GetAmmo(), 50);
    EXPECT_GT(gun->GetAmmo(), 50 - 61);
}

// Explosions are not lessened by the level's divisor in the car; bullets are.
TEST_F(KuebelwagenPlayerControlTest, DamageInTheCarIsTakenInFull)
{
    MessageServer* server = MessageServer::Instance();
    // The message carries a pointer to the amount. All 30 points come off 100 although the divisor
    // is 10.
    float damage = 30.0f;
    EXPECT_EQ(server->SendTo(control.get(), server->GetMessageId("damage"), &damage), 0);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 70.0f);
    // Here the divisor applies: 20 / 10 takes 2 points, from 70 to 68.
    BulletHitInfo hit{Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 20.0f};
    EXPECT_EQ(server->SendTo(control.get(), server->GetMessageId("bullet hit"), &hit), 0);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 68.0f);
}

TEST_F(KuebelwagenPlayerControlTest, HitTestIsAnUprightCylinderAboveTheEye)
{
    Frames(1);
    Vector3 eye = *control->GetPosition();
    RaycastResult result;
    Vector3 across(5.0f, 0.0f, 0.0f);
    // The segment crosses the cylinder's axis, so only height decides: 4.4 above the eye hits and
    // 4.6 misses, which puts the top between them.
    EXPECT_TRUE(
        control->HitTest(eye + Vector3(0.0f, 4.4f, 0.0f) - across, eye + Vector3(0.0f, 4.4f, 0.0f) + across, &result));
    EXPECT_FALSE(
        control->HitTest(eye + Vector3(0.0f, 4.6f, 0.0f) - across, eye + Vector3(0.0f, 4.6f, 0.0f) + across, &result));
    // This segment passes at a height inside the cylinder but 0.9 to the side, so the miss shows
    // that the radius is smaller than that.
    EXPECT_FALSE(control->HitTest(eye + Vector3(0.9f, 2.0f, -5.0f), eye + Vector3(0.9f, 2.0f, 5.0f), &result));
}

// A savegame puts the car back where the driver sat, at rest, with the saved health.
TEST_F(KuebelwagenPlayerControlTest, ItsStatePutsTheCarAtRestAtTheSavedPlace)
{
    input.values["car accelerate"] = 1.0f;
    Frames(90);
    Vector3 chassisThen = car.GetChassis()->GetPosition();
    Player::Instance()->health = 55.0f;
    StateListing listing(control.get());
    std::string state = WriteSettings(listing, "PlayerControl");
    // Another second of driving takes the car well away from the saved place, so that finding it
    // there again proves the state was applied.
    Frames(60);
    ASSERT_GT((car.GetChassis()->GetPosition() - chassisThen).Length(), 5.0f);
    // Health is changed as well, so the 55 below can only come from the saved text.
    Player::Instance()->health = 100.0f;

    ReadSettings(listing, "PlayerControl", state);
    EXPECT_FLOAT_EQ(Player::Instance()->health, 55.0f);
    EXPECT_LT((car.GetChassis()->GetPosition() - chassisThen).Length(), 0.1f);
    // No frame runs between reading the state and these checks, so the accelerator, still held,
    // cannot add speed and exact zeros can be expected.
    EXPECT_EQ(car.GetChassis()->GetLinearVelocity().Length(), 0.0f);
    EXPECT_EQ(car.GetChassis()->GetAngularVelocity().Length(), 0.0f);
}

} // namespace
