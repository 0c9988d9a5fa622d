/*
 * Drives a gun frame by frame, with a call to Fire followed by Update, and counts shots, sounds
 * and bullets. The argument of Fire tells a fresh press from a trigger that is merely held, while
 * Update runs the fire delay, the reload, the flash, the recoil and the bob. Numbers set by each
 * test replace those of the gun's type, so the timing can be worked out by hand; the type still
 * decides the sounds and the bullet's damage.
 */
#include "game/GunWeapon.h"
#include "engine/MathConstants.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "render/Clump.h"
#include "tests/game/OnFootTest.h"

#include <cmath>

namespace
{

constexpr int MP40 = 6;

// A gun with the numbers a test sets.
class TestGun : public GunWeapon
{
public:
    explicit TestGun(int type = MP40) : GunWeapon(new Clump, type) {}

    // Leaves the gun with a full clip, so the rounds at hand are newAmmoPerClip and the spare ones
    // newClips times as many.
    TestGun& Tuned(int newAmmoPerClip, int newClips, float newFireDelay, float newReloadDelay, bool newAutofire)
    {
        ammoPerClip = newAmmoPerClip;
        ammo = newAmmoPerClip;
        clips = newClips;
        fireDelay = newFireDelay;
        reloadDelay = newReloadDelay;
        autofire = newAutofire;
        return *this;
    }
    void SetMuzzleOffset(const Vector3& muzzle) { offsetMuzzle = muzzle; }
    const Vector3& GetOffset() const { return offset; }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GunWeaponTest : public OnFootTest
{
};

TEST_F(GunWeaponTest, AGunWithoutAutofireFiresOnlyOnThePress)
{
    TestGun gun;
    gun.Tuned(10, 2, 0.1f, 1.0f, false);
    EXPECT_TRUE(gun.Fire(true));
    // Thirty frames make half a second, five times the fire delay, so it is the missing press and
    // not the delay that holds the shots back.
    for (int frame = 0; frame < 30; frame++) {
        EXPECT_FALSE(gun.Fire(false));
        gun.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(gun.GetAmmo(), 9);
    EXPECT_EQ(Played("weapon shoot mp40"), 1u);
    EXPECT_EQ(Played("weapon empty mp40"), 0u);
}

TEST_F(GunWeaponTest, AnAutomaticGunFiresAtItsDelayWhileHeld)
{
    struct Case {
        float fireDelay;
        float dt;
        int frames;
        int shots;
    };
    // Time left over from a delay counts towards the next shot. With delay 0.1 and dt 0.03 the
    // shots fall on frames 0, 4, 7, 10 and so on, 12 in 40 frames; waiting a full delay after each
    // would take 4 frames every time and give 10. In the last case the delay is shorter than a
    // frame, and one shot a frame is the most.
    const Case cases[] = {{0.1f, 0.03f, 40, 12}, {0.25f, 0.1f, 10, 4}, {0.05f, 0.1f, 10, 10}};
    for (const Case& c : cases) {
        TestGun gun;
        gun.Tuned(100, 0, c.fireDelay, 1.0f, true);
        int shots = 0;
        for (int frame = 0; frame < c.frames; frame++) {
            shots += gun.Fire(false) ? 1 : 0;
            gun.Update(c.dt);
        }
        EXPECT_EQ(shots, c.shots) << "fire delay " << c.fireDelay << ", dt " << c.dt;
        EXPECT_EQ(gun.GetAmmo(), 100 - c.shots);
    }
}

// The demo's guns, held or clicked as fast as the gun allows: the rounds a second match the fire delay
// within one, whatever the frame rate, though a delay is seldom a whole number of updates.
TEST_F(GunWeaponTest, EveryGunKeepsItsCadenceAtThirtySixtyAndAHundredFortyFourUpdatesASecond)
{
    struct Gun {
        int type;
        float fireDelay;
        bool autofire;
    };
    const Gun guns[] = {{0, 0.25f, false}, {1, 0.35f, false}, {2, 0.25f, false}, {3, 0.3f, false},
                        {4, 0.4f, false},  {5, 1.1f, false},  {6, 0.1f, true},   {7, 0.07f, true},
                        {8, 0.09f, true},  {9, 0.1f, true},   {10, 0.05f, true}};
    constexpr float SECONDS = 3.0f;
    for (int rate : {30, 60, 144}) {
        for (const Gun& g : guns) {
            TestGun gun(g.type);
            // A thousand rounds outlast the fastest gun, which needs about 60 in the 3 seconds, so
            // no reload disturbs the count.
            gun.Tuned(1000, 0, g.fireDelay, 1.0f, g.autofire);
            int shots = 0;
            for (int frame = 0; frame < int(SECONDS) * rate; frame++) {
                // Guns without autofire get a new press on every update, the others a held
                // trigger.
                shots += gun.Fire(!g.autofire) ? 1 : 0;
                gun.Update(1.0f / float(rate));
            }
            // Type 10 at 30 updates shows why the leftover time matters: its delay is one and a
            // half updates, and rounding that up to two would give 15 rounds a second instead of
            // 20.
            EXPECT_NEAR(float(shots) / SECONDS, 1.0f / g.fireDelay, 1.0f)
                << "type " << g.type << " at " << rate << " updates a second";
        }
    }
}

TEST_F(GunWeaponTest, AnEmptyClipReloadsByItselfWhileSpareClipsLastAndClicksAfter)
{
    TestGun gun;
    gun.Tuned(3, 1, 0.1f, 1.0f, true);
    int shots = 0;
    // Ten seconds are far more than the six shots and two reloads of one second need, so the gun
    // has come to rest at the end.
    for (int frame = 0; frame < 200; frame++) {
        shots += gun.Fire(false) ? 1 : 0;
        gun.Update(0.05f);
    }
    // Three rounds from the first clip and three from the single spare.
    EXPECT_EQ(shots, 6);
    EXPECT_EQ(gun.GetClips(), 0);
    EXPECT_EQ(gun.GetAmmo(), 0);
    EXPECT_EQ(gun.GetState(), PlayerWeapon::READY);
    // Held frames say nothing; every press clicks.
    EXPECT_EQ(Played("weapon empty mp40"), 0u);
    EXPECT_FALSE(gun.Fire(true));
    EXPECT_FALSE(gun.Fire(true));
    EXPECT_EQ(Played("weapon empty mp40"), 2u);
    // The last clip's empty end runs the reload once more, without a clip to take.
    EXPECT_EQ(Played("weapon reload mp40"), 2u);
}

TEST_F(GunWeaponTest, AReloadPlaysItsSoundOnceAtHalfTimeAndLosesTheOldClip)
{
    // At dt 1/8 the timer runs exactly 1, 7/8, ... 1/8: the sound belongs to the update from 1/2 to 3/8.
    struct Case {
        float dt;
        // The range of updates in which the sound may start. With dt 0.1 the rounding of the sums
        // decides whether the timer passes the half in update 5 or 6, so both are accepted.
        int firstUpdate;
        int lastUpdate;
    };
    const Case cases[] = {{0.125f, 5, 5}, {0.1f, 5, 6}};
    for (const Case& c : cases) {
        // Each case expects exactly one reload sound, so the sounds of the case before must not be
        // counted.
        Debug::Instance()->Init();
        TestGun gun;
        gun.Tuned(10, 3, 0.1f, 1.0f, false);
        // Four rounds are still in the clip; the reload ends with 10 and not 14, and the spare
        // clips go from 3 to 2.
        gun.SetAmmo(4);
        ASSERT_TRUE(gun.StartReload());
        EXPECT_FLOAT_EQ(gun.GetReloadProgress(), 1.0f);
        int soundUpdate = -1;
        // Twelve updates pass the end of the one second reload in both cases, which would also
        // show a sound played twice.
        for (int update = 1; update <= 12; update++) {
            gun.Update(c.dt);
            if (soundUpdate < 0 && Played("weapon reload mp40") == 1)
                soundUpdate = update;
        }
        EXPECT_EQ(Played("weapon reload mp40"), 1u) << "dt " << c.dt;
        EXPECT_GE(soundUpdate, c.firstUpdate) << "dt " << c.dt;
        EXPECT_LE(soundUpdate, c.lastUpdate) << "dt " << c.dt;
        EXPECT_EQ(gun.GetState(), PlayerWeapon::READY);
        EXPECT_EQ(gun.GetAmmo(), 10);
        EXPECT_EQ(gun.GetClips(), 2);
    }
}

TEST_F(GunWeaponTest, ClipsStopAtTheMostTheGunHoldsAndAReloadNeedsOne)
{
    TestGun gun;
    gun.Refill();
    EXPECT_EQ(gun.GetClips(), 20);
    // Setting more than the gun holds is cut to its limit, the same 20 that a refill gives.
    gun.SetClips(100);
    EXPECT_EQ(gun.GetClips(), 20);
    EXPECT_FALSE(gun.StartReload()); // the clip is full
    gun.SetAmmo(3);
    // Now the clip is part used, so only the lack of a spare one can refuse the reload.
    gun.SetClips(0);
    EXPECT_FALSE(gun.StartReload());
    EXPECT_EQ(gun.GetState(), PlayerWeapon::READY);
}

TEST_F(GunWeaponTest, AShotLeavesFromTheEyeWithTheRecordOfItsTypeAndFlashesForTwoFrames)
{
    FakeControl control;
    Player::Instance()->SetControl(&control);
    TestGun gun;
    gun.Tuned(10, 2, 0.5f, 1.0f, false);
    ASSERT_TRUE(gun.Fire(true));
    // The control is a local object, so the player lets go of it before the checks below can leave
    // the test. The shooter is compared by address only.
    Player::Instance()->SetControl(nullptr);

    std::vector<const Bullet*> flying = BulletsInFlight();
    ASSERT_EQ(flying.size(), 1u);
    const Bullet* bullet = flying[0];
    // Without a camera the eye is the origin, looking along +z.
    ExpectNear(*const_cast<Bullet*>(bullet)->GetPosition(), {0, 0, 0});
    // At 80 units a second and a lifetime of half a second the bullet gets 40 units far.
    ExpectNear(bullet->GetVelocity(), {0, 0, 80});
    EXPECT_FLOAT_EQ(bullet->lifetime, 0.5f);
    EXPECT_FALSE(bullet->tracer);
    EXPECT_FALSE(bullet->converge);
    EXPECT_FLOAT_EQ(bullet->damage, GameSettings::Instance()->playerWeaponDamage[MP40]);
    EXPECT_EQ(bullet->shooter, static_cast<Object*>(&control));
    EXPECT_TRUE(bullet->IsJustCreated());

    EXPECT_EQ(gun.GetState(), PlayerWeapon::FIRING);
    EXPECT_EQ(gun.GetFlashFrames(), 2);
    EXPECT_FLOAT_EQ(gun.GetRecoilProgress(), 1.0f);
    // The flash shows in the frame of the shot and the next, however often they are drawn; the kick waits for it.
    for (int frame = 0; frame < 2; frame++) {
        gun.Update(0.05f);
        EXPECT_TRUE(gun.IsFlashShown()) << frame;
        EXPECT_FLOAT_EQ(gun.GetRecoilProgress(), 1.0f) << frame;
        for (int paint = 0; paint < frame * 2; paint++)
            gun.Render();
    }
    EXPECT_TRUE(gun.IsFlashShown());
    // The recoil begins to fall only now that the flash is over, and loses half of its way in this
    // tenth of a second.
    gun.Update(0.1f);
    EXPECT_FALSE(gun.IsFlashShown());
    EXPECT_NEAR(gun.GetRecoilProgress(), 0.5f, 1e-5f);
    // The sniper view hides a flash at once.
    gun.Update(0.5f);
    // 0.7 seconds have passed since the first shot, more than the fire delay of 0.5, so the gun is
    // ready again.
    ASSERT_TRUE(gun.Fire(true));
    gun.HideMuzzleFlash();
    gun.Update(0.01f);
    EXPECT_EQ(gun.GetFlashFrames(), 0);
    EXPECT_FALSE(gun.IsFlashShown());
}

TEST_F(GunWeaponTest, TheModelSitsInTheViewWithItsBobAndTheMuzzleTurnsWithIt)
{
    TestGun gun;
    gun.SetMuzzleOffset({0.0f, 0.05f, -0.6f});
    gun.SetPosition({0.0f, -0.1f, 0.0f});
    gun.SetRotation(Quaternion(10.0f * DEG_TO_RAD, VECTOR3_X));
    input.Set("move forward");
    input.Set("strafe left");
    // The phase is static, shared by all guns and carried over from earlier tests, so only
    // differences are compared.
    float phase = GunWeapon::bobPhase;
    gun.Update(0.1f);
    // Walking and strafing together bob no faster than walking straight.
    EXPECT_NEAR(GunWeapon::bobPhase - phase, 0.5f, 1e-5f);
    input.Set("run");
    gun.Update(0.1f);
    // Walking added 0.5 in a tenth of a second; running adds 1.0 more, twice the pace.
    EXPECT_NEAR(GunWeapon::bobPhase - phase, 1.5f, 1e-5f);
    input.Clear();

    phase = GunWeapon::bobPhase;
    // The expected place is the gun's offset plus a sway of up to 0.02 sideways and a lift of up
    // to 0.01, which the absolute value keeps from going below zero.
    Vector3 bob = gun.GetOffset() + Vector3(std::sin(phase) * 0.02f, std::fabs(std::cos(phase) * 0.01f), 0.0f);
    // With no key down the phase stands still, so the bob taken before the update is still the
    // right one after it.
    gun.Update(0.1f);
    EXPECT_FLOAT_EQ(GunWeapon::bobPhase, phase);
    // The order matters: the half turn about y applies to the model first, then the gun's own 10
    // degrees, then 5 degrees of the view.
    Quaternion turn = Quaternion(5.0f * DEG_TO_RAD, VECTOR3_X) * Quaternion(10.0f * DEG_TO_RAD, VECTOR3_X) *
                      Quaternion(PI, VECTOR3_Y);
    ExpectNear(*gun.GetModel()->GetPosition(), bob + Vector3(0.0f, -0.1f, 0.0f));
    // The muzzle follows the bob and the turn, but the position set on the gun moves the model
    // alone.
    ExpectNear(*gun.GetMuzzlePosition(), bob + turn.Rotate({0.0f, 0.05f, -0.6f}));
    ExpectNear(*gun.GetAimDirection(), turn.Rotate({0.0f, 0.0f, -1.0f}));
    // Half round about y: the barrel points into the view, tipped by 15 degrees in all.
    EXPECT_NEAR(gun.GetAimDirection()->z, std::cos(15.0f * DEG_TO_RAD), 1e-5f);
}

} // namespace
