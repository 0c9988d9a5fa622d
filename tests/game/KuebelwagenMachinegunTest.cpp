/*
 * Tests the car's machine gun alone: rate of fire, reloading, aim limits, bullet direction and
 * settings. HoldFire plays the part of the car's control by pulling the trigger and then updating
 * the gun for each frame, counting the rounds that leave. Aim is read back as yaw and pitch in
 * degrees relative to a camera turned to the identity rotation, and bullets are found in the
 * shared ProjectileManager, which has to be initialised before a shot.
 */
#include "tests/game/CarTest.h"

#include "engine/MathConstants.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/ProjectileManager.h"
#include "render/Camera.h"
#include "render/Clump.h"
#include "render/Frame.h"
#include "render/RenderWare.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

class KuebelwagenMachinegunTest : public CarTest
{
protected:
    void SetUp() override
    {
        CarTest::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or fatal failure there
        // has to be checked before the camera and model are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With no rotation the camera looks along +Z, which the yaw formula and the bullet's z
        // check both rely on.
        Frame(RenderWare::Instance()->GetCamera()->GetFrame()).SetRotation(QUATERNION_IDENTITY);
        ProjectileManager::Instance()->Init();
        gun = std::make_unique<KuebelwagenMachinegun>(&model);
    }

    void TearDown() override
    {
        ProjectileManager::Instance()->Exit();
        gun.reset();
        CarTest::TearDown();
    }

    // One frame as the car's control runs it: the held trigger first, then the update.
    int HoldFire(float seconds, float dt)
    {
        int shots = 0;
        // The quotient is rounded because float division such as 2.5 / 0.05 may land just below
        // 50, and plain truncation would then lose a frame.
        for (int i = 0; i < int(std::lround(seconds / dt)); ++i) {
            shots += gun->Fire(true) ? 1 : 0;
            gun->Update(dt);
        }
        return shots;
    }

    // Degrees about Y of the aim from the camera's forward direction, and its elevation.
    float Yaw() const { return std::atan2(gun->GetAimDirection()->x, gun->GetAimDirection()->z) * RAD_TO_DEG; }
    // The sign is turned so that a positive pitch aims downwards, matching cursor offsets that
    // grow towards the bottom of the screen.
    float Pitch() const { return -std::asin(gun->GetAimDirection()->y) * RAD_TO_DEG; }

    Clump model;
    std::unique_ptr<KuebelwagenMachinegun> gun;
};

TEST_F(KuebelwagenMachinegunTest, AClipOfFiftyLastsTwoAndAHalfSecondsThenReloadsForOne)
{
    EXPECT_EQ(HoldFire(2.5f, 0.05f), 50);
    EXPECT_EQ(gun->GetAmmo(), 0);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::RELOADING) << "the update that ends the last delay starts the reload";
    EXPECT_EQ(HoldFire(0.9f, 0.05f), 0);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::RELOADING);
    gun->Update(0.05f); // a second after the last round's delay ran out
    EXPECT_EQ(gun->GetState(), PlayerWeapon::READY);
    EXPECT_EQ(gun->GetAmmo(), 50);
    EXPECT_EQ(gun->GetClips(), -1) << "the clips never run out";
}

TEST_F(KuebelwagenMachinegunTest, TwentyRoundsASecondAtAnyFrameRate)
{
    for (int rate : {30, 60, 144}) {
        // Two seconds use about 40 of the 50 rounds. Without a refill the second rate would start
        // with about 10 and spend part of its time reloading, which would lower the measured rate.
        gun->Refill();
        EXPECT_NEAR(HoldFire(2.0f, 1.0f / float(rate)) / 2.0f, 20.0f, 1.0f) << rate << " updates a second";
    }
}

TEST_F(KuebelwagenMachinegunTest, AtMostOneRoundPerUpdate)
{
    // Ten updates of 0.1 s give ten rounds, though 20 a second would allow twenty: rounds missed
    // in a long frame are not made up. The next line runs 25 updates of 0.01 s and gets one round
    // per 0.05 s, so five.
    EXPECT_EQ(HoldFire(1.0f, 0.1f), 10) << "a long frame still fires only once";
    EXPECT_EQ(HoldFire(0.25f, 0.01f), 5) << "short frames wait out the fire delay";
}

// The gun points 20 degrees aside, its bullets fly along the view ray through the cursor.
TEST_F(KuebelwagenMachinegunTest, BulletsFollowTheRayThroughTheCursor)
{
    gun->cursorPixelX = WIDTH / 2.0f;
    gun->cursorPixelY = HEIGHT / 2.0f;
    gun->Update(0.0f);
    ASSERT_TRUE(gun->Fire(true));
    const Bullet* shot = nullptr;
    // Entries with no lifetime left are not in flight, so the one with a positive lifetime is the
    // round just fired.
    for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets())
        if (bullet.lifetime > 0.0f)
            shot = &bullet;
    ASSERT_NE(shot, nullptr);
    Vector3 direction = shot->GetVelocity();
    // Speed is checked before Normalize, which reduces the vector to its direction.
    EXPECT_NEAR(direction.Length(), 120.0f, 0.01f);
    direction.Normalize();
    EXPECT_NEAR(direction.z, 1.0f, 1e-3f) << "straight ahead of the camera";
    EXPECT_NEAR(shot->lifetime, 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(shot->damage, 10.0f);
    EXPECT_FALSE(shot->tracer);
    EXPECT_LT(Yaw(), -19.0f);
}

TEST_F(KuebelwagenMachinegunTest, ReloadStartsOnlyOnAPartClip)
{
    EXPECT_FALSE(gun->StartReload());
    EXPECT_EQ(gun->GetState(), PlayerWeapon::READY);
    // One frame fires one round and leaves 49, which is enough for StartReload to accept; on the
    // full clip above it returned false.
    HoldFire(0.05f, 0.05f);
    EXPECT_TRUE(gun->StartReload());
    EXPECT_EQ(gun->GetState(), PlayerWeapon::RELOADING);
    gun->Refill();
    EXPECT_EQ(gun->GetState(), PlayerWeapon::READY);
    EXPECT_EQ(gun->GetAmmo(), 50);
}

// 20 degrees beside the camera's forward direction at the centre, then 15 degrees each way with the limits.
TEST_F(KuebelwagenMachinegunTest, TurnsWithinItsLimitsTowardsTheCursor)
{
    struct Case {
        float x, y, yaw, pitch;
    };
    // Offsets run from -0.5 to 0.5 across the screen and are scaled by 30 degrees: yaw is -20 - 30
    // * x, so x = 0.5 gives -35, and pitch is 30 * y.
    const Case cases[] = {
        {0.0f, 0.0f, -20.0f, 0.0f},    {-0.5f, 0.0f, -5.0f, 0.0f},  {0.5f, 0.0f, -35.0f, 0.0f},
        {0.0f, -0.5f, -20.0f, -15.0f}, {0.0f, 0.5f, -20.0f, 15.0f},
    };
    for (const Case& c : cases) {
        gun->cursorOffsetX = c.x;
        gun->cursorOffsetY = c.y;
        gun->Update(0.0f);
        EXPECT_NEAR(Yaw(), c.yaw, 0.05f) << c.x << ", " << c.y;
        EXPECT_NEAR(Pitch(), c.pitch, 0.05f) << c.x << ", " << c.y;
    }
}

TEST_F(KuebelwagenMachinegunTest, ReadingItsSettingsFillsTheClip)
{
    // Ten rounds are fired first, so the 30 read below cannot be a clip left untouched. The gun
    // then fires 30 times in 1.5 s, which empties the new clip exactly.
    HoldFire(0.5f, 0.05f);
    std::string text = WriteSettings(*gun, "Machinegun");
    EXPECT_NE(text.find("[Tank Machinegun]"), std::string::npos);
    ReplaceValue(text, "Ammo per Clip", "30");
    ReadSettings(*gun, "Machinegun", text);
    EXPECT_EQ(gun->GetAmmo(), 30);
    EXPECT_EQ(HoldFire(1.5f, 0.05f), 30);
}

} // namespace
