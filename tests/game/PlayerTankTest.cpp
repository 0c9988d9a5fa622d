/*
 * Drives one PlayerTank through chosen frame times and checks the texture scroll of its tracks and
 * the rate, belt and reload of its turret gun. The fixture adds the tank to what the car fixture
 * sets up, after the projectile pool is initialised, and takes both down in reverse. A test asks
 * the gun to fire, but time passes for the gun in the tank's Update, so the firing loops alternate
 * the two calls.
 */
#include "tests/game/CarTest.h"

#include "engine/Globals.h"
#include "game/Player.h"
#include "game/PlayerTank.h"
#include "game/ProjectileManager.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"
#include "game/TrackScroll.h"
#include "platform/gfx/Material.h"
#include "render/Camera.h"
#include "render/Clump.h"
#include "render/Frame.h"
#include "render/RenderWare.h"

#include <gtest/gtest.h>

namespace
{

class PlayerTankTest : public CarTest
{
protected:
    void SetUp() override
    {
        CarTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before anything is built on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        levelPath = projectPath + "level04\\";
        ProjectileManager::Instance()->Init();
        Frame(RenderWare::Instance()->GetCamera()->GetFrame()).SetRotation(QUATERNION_IDENTITY);
        tank = std::make_unique<PlayerTank>(levelPath.c_str());
    }

    void TearDown() override
    {
        tank.reset();
        ProjectileManager::Instance()->Exit();
        CarTest::TearDown();
    }

    std::unique_ptr<PlayerTank> tank;
};

TEST_F(PlayerTankTest, TheTracksScrollOneWidthASecondWithinMinusOneAndZero)
{
    const TrackScroll& tracks = tank->GetTracks();
    ASSERT_NE(tracks.GetMaterial(), nullptr) << "the hull's fourth textured material";
    EXPECT_EQ(tracks.GetMaterial()->GetUvTransform(), &tracks.GetTransform());
    float before = PlayerTank::GetTrackScroll();
    tank->Update(0.25f);
    float step = PlayerTank::GetTrackScroll() - before;
    // The start value is whatever earlier updates left. Without a wrap the difference is -0.25;
    // with one it is +0.75, and taking off 1 gives -0.25 again.
    EXPECT_NEAR(step < 0.0f ? step : step - 1.0f, -0.25f, 1e-5f);
    for (float dt : {0.3f, 0.9f, 1.0f, 2.5f, 0.016f}) {
        tank->Update(dt);
        float scroll = PlayerTank::GetTrackScroll();
        EXPECT_GE(scroll, -1.0f) << dt;
        EXPECT_LT(scroll, 0.0f) << dt;
        EXPECT_FLOAT_EQ(tracks.GetTransform().pos.x, scroll);
    }
}

TEST_F(PlayerTankTest, AHullWithoutAFourthTexturedMaterialKeepsItsTracksStill)
{
    Clump car;
    ASSERT_TRUE(car.LoadClump("game\\level06\\kuebelwagen\\car.dff", "game\\level06\\texturesHigh\\"));
    TrackScroll tracks;
    EXPECT_FALSE(tracks.Attach(&car));
    EXPECT_EQ(tracks.GetMaterial(), nullptr);
    EXPECT_TRUE(Contains("car.dff> has 2 textured materials: its tracks do not move"));
    tracks.SetOffset(-0.5f);
}

// The bullets start at the muzzle and name the gunner's control, so that they pass him.
TEST_F(PlayerTankTest, TheTurretGunFiresABeltFromItsMuzzle)
{
    tank->SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    tank->Update(0.0f);
    TankMachinegun* gun = tank->GetMachinegun();
    TankPlayerControl gunner(gun, tank.get());
    Player::Instance()->SetControl(&gunner);
    int shots = 0;
    for (int i = 0; i < 50; ++i) {
        shots += gun->Fire(true) ? 1 : 0;
        // One update of 0.05 s for each shot is exactly the gun's interval, so none of the 50
        // calls may be refused.
        tank->Update(0.05f);
    }
    EXPECT_EQ(shots, 50);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::RELOADING);
    EXPECT_FALSE(gun->Fire(true));
    int flying = 0;
    for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets()) {
        if (bullet.lifetime <= 0.0f)
            continue;
        flying++;
        EXPECT_EQ(bullet.shooter, static_cast<Object*>(&gunner));
    }
    // The gunner is a local of this test, so the player has to let go of him before he is
    // destroyed.
    Player::Instance()->SetControl(nullptr);
    EXPECT_EQ(flying, 50);
    for (int i = 0; i < 20; ++i)
        tank->Update(0.05f);
    EXPECT_EQ(gun->GetState(), PlayerWeapon::READY);
    EXPECT_FALSE(gun->StartReload()) << "a full belt";
    EXPECT_EQ(gun->GetAmmo(), 50);
}

TEST_F(PlayerTankTest, TheTurretGunFiresTwentyRoundsASecondAtAnyFrameRate)
{
    TankMachinegun* gun = tank->GetMachinegun();
    for (int rate : {30, 60, 144}) {
        // Two seconds at 20 rounds a second take 40 of the 50 in a full belt, so no reload falls
        // into the count.
        gun->Refill();
        int shots = 0;
        for (int i = 0; i < 2 * rate; ++i) {
            shots += gun->Fire(true) ? 1 : 0;
            tank->Update(1.0f / float(rate));
        }
        // At 144 updates a second a shot is due every 7.2 updates. A gun that waited 8 whole
        // updates each time would reach 18 rounds a second and fail.
        EXPECT_NEAR(shots / 2.0f, 20.0f, 1.0f) << rate << " updates a second";
    }
}

} // namespace
