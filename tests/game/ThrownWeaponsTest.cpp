/*
 * Takes the grenade and bazooka weapons through their states by calling Fire and Update as an
 * owning control would, and counts the updates each state lasts. Tuned sets the protected clip
 * values so that a test knows its ammunition beforehand. The results are read from the projectile
 * and explosion managers, the played sounds and a recording player control.
 */
#include "engine/TimeInfo.h"
#include "game/BazookaWeapon.h"
#include "game/ExplosionManager.h"
#include "game/GrenadeWeapon.h"
#include "game/PlayerWeaponFactory.h"
#include "physics/RigidBody.h"
#include "render/Clump.h"
#include "tests/game/OnFootTest.h"
#include "tests/game/RecordingPlayerControl.h"

#include <memory>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;

// A weapon with the clip a test sets.
template <class Weapon> class Tuned : public Weapon
{
public:
    // The pack lets one template serve both weapons: the grenade passes its kind on, the bazooka
    // passes nothing but the clump.
    template <class... Kind> explicit Tuned(Kind... kind) : Weapon(new Clump, kind...) {}

    Tuned& Clip(int newAmmo, int newClips, float newReloadDelay = 1.0f)
    {
        // The clip size stays at least 1 even for an empty weapon: Clip(0, 0) gives no ammo and no
        // clips but a size of 1. The members need this-> because the base class depends on the
        // template parameter.
        this->ammoPerClip = newAmmo > 0 ? newAmmo : 1;
        this->ammo = newAmmo;
        this->clips = newClips;
        this->reloadDelay = newReloadDelay;
        return *this;
    }
};

class ThrownWeaponsTest : public OnFootTest
{
protected:
    void SetUp() override
    {
        OnFootTest::SetUp();
        ExplosionManager::Instance()->Init();
    }
    void TearDown() override
    {
        ExplosionManager::Instance()->Exit();
        OnFootTest::TearDown();
    }

    // One frame of the owning control: the fire button (when given), then the update.
    template <class Weapon> static void Frame(Weapon& weapon, int fire)
    {
        // The clock moves first, then the button is handled, then the weapon updates. A negative
        // fire value makes no Fire call at all, which is how a released button looks to the
        // weapon.
        TimeInfo::Instance()->Update(FRAME);
        if (fire >= 0)
            weapon.Fire(fire == 1);
        weapon.Update(FRAME);
    }

    static const std::vector<std::unique_ptr<Grenade>>& Grenades()
    {
        return ProjectileManager::Instance()->GetGrenades();
    }
};

// Values for the fire argument of Frame: PRESS calls Fire(true), HOLD calls Fire(false), RELEASED
// skips the call.
constexpr int PRESS = 1;
constexpr int HOLD = 0;
constexpr int RELEASED = -1;

} // namespace

TEST_F(ThrownWeaponsTest, TheControlsFactoryMakesTheGrenadesAndTheBazooka)
{
    for (int index : {0, 10, 11, 12, 13}) {
        std::unique_ptr<PlayerWeapon> weapon(CreatePlayerWeapon(new Clump, index));
        EXPECT_EQ(dynamic_cast<GrenadeWeapon*>(weapon.get()) != nullptr, index == 11 || index == 12) << index;
        EXPECT_EQ(dynamic_cast<BazookaWeapon*>(weapon.get()) != nullptr, index == 13) << index;
    }
}

// A tap throws at about 3; held for 1.5 s the throw starts while still held, at 15.
TEST_F(ThrownWeaponsTest, TheChargeOfTheButtonSetsTheThrowAndTheReleaseShowsTwoUpdatesLater)
{
    struct Case {
        const char* what;
        int heldFrames;
        int throwFrame; // the update that starts the throw, counting from the press
        float speed;
    };
    // The charge adds 8 a second to a base of 3. A tap gets one frame of it, 3 + 8 / 60 = 3.13; 90
    // frames held add 12 to make 15, plus the same one frame.
    const Case cases[] = {{"a tap", 0, 2, 3.0f + 8.0f * FRAME}, {"held long", 200, 90, 15.0f + 8.0f * FRAME}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting the manager anew drops the grenade of the case before; the loop below ends as
        // soon as the list is not empty.
        ProjectileManager::Instance()->Exit();
        ProjectileManager::Instance()->Init();
        Tuned<GrenadeWeapon> grenade(Grenade::LIMONKA);
        grenade.Clip(1, 2);
        int frame = 0;
        int throwFrame = -1;
        // Runs until the grenade appears, with 400 as a bound should it never do so. The counter
        // has moved on by then, so the release happened in update frame - 1.
        for (; frame < 400 && Grenades().empty(); frame++) {
            Frame(grenade, frame == 0 ? PRESS : frame <= c.heldFrames ? HOLD : RELEASED);
            if (throwFrame < 0 && grenade.GetState() == PlayerWeapon::THROWING)
                throwFrame = frame;
        }
        EXPECT_EQ(throwFrame, c.throwFrame);
        EXPECT_NEAR(frame - 1 - throwFrame, 30, 1) << "the throw timer runs from 1 to 0 in half a second";
        ASSERT_EQ(Grenades().size(), 1u);
        EXPECT_NEAR(Grenades()[0]->GetBody()->GetLinearVelocity().Length(), c.speed, 0.02f);
        EXPECT_EQ(Grenades()[0]->fuse, 3.0f);
        EXPECT_EQ(grenade.GetAmmo(), 0);
        // The sound count runs on over both cases, so the tap finds one and the long hold finds
        // two.
        EXPECT_EQ(Played("weapon shoot limonka"), throwFrame == 2 ? 1u : 2u);

        // The throw timer creeps on to -0.1, then half the reload delay takes the next grenade.
        float released = grenade.GetThrowTimer();
        EXPECT_LT(released, 0.0f);
        int creep = 0;
        // The frame counter stands still here, so the long case keeps holding throughout: a held
        // button must not stop the creep.
        for (; grenade.GetState() == PlayerWeapon::THROWING && creep < 200; creep++)
            Frame(grenade, c.heldFrames > frame ? HOLD : RELEASED);
        // The timer now falls by 0.1 a second. Released at -0.03, for example, it has 0.07 to go,
        // which is 0.7 s or 42 frames.
        EXPECT_NEAR(float(creep), (released + 0.1f) / 0.1f / FRAME, 1.0f);
        EXPECT_LT(grenade.GetThrowTimer(), -0.1f);
        int reload = 0;
        for (; grenade.GetState() == PlayerWeapon::RELOADING && reload < 200; reload++)
            Frame(grenade, RELEASED);
        // Half of the default delay of 1.0 is 0.5 s, 30 frames; the new grenade costs one of the
        // two clips.
        EXPECT_NEAR(reload, 30, 1);
        EXPECT_EQ(grenade.GetAmmo(), 1);
        EXPECT_EQ(grenade.GetClips(), 1);
    }
}

TEST_F(ThrownWeaponsTest, WithNoGrenadeLeftEveryCallPlaysTheEmptySound)
{
    Tuned<GrenadeWeapon> stick(Grenade::STICK);
    stick.Clip(0, 0);
    // Held calls count like the press, so three calls give three sounds and the weapon never
    // leaves READY.
    EXPECT_FALSE(stick.Fire(true));
    EXPECT_FALSE(stick.Fire(false));
    EXPECT_FALSE(stick.Fire(false));
    EXPECT_EQ(Played("weapon empty stielhandgranate"), 3u);
    EXPECT_EQ(stick.GetState(), PlayerWeapon::READY);
}

TEST_F(ThrownWeaponsTest, TheBazookaFiresAConvergingRocketWithABlastAndAKickAndReloadsAfterEach)
{
    // The weapon is not handed this control, yet the rocket must name it as its shooter and the
    // kick must arrive in its shakes.
    RecordingPlayerControl player(Vector3(0, 0, -5));
    Tuned<BazookaWeapon> bazooka;
    bazooka.Clip(1, 2, 1.0f);
    bazooka.Update(FRAME);
    ASSERT_TRUE(bazooka.Fire(true));
    const auto& rockets = ProjectileManager::Instance()->GetRockets();
    // A fatal check, so that the lines below never index an empty list.
    ASSERT_EQ(rockets.size(), 1u);
    EXPECT_TRUE(rockets[0]->converge);
    EXPECT_EQ(rockets[0]->lifetime, 2.0f);
    EXPECT_NEAR(rockets[0]->GetVelocity().Length(), 50.0f, 1e-3f);
    EXPECT_EQ(rockets[0]->shooter, &player);
    const auto& effects = ExplosionManager::Instance()->GetEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->type, EFFECT_TANK_EXPLOSION);
    EXPECT_EQ(effects[0]->size, 0.25f);
    EXPECT_EQ(player.shakes, std::vector<float>{-1.0f});
    EXPECT_EQ(bazooka.GetFlashFrames(), 0) << "no muzzle flash";

    int firing = 0;
    // Steps of 0.1 s make the half second five updates; one more or less is allowed for rounding.
    for (; bazooka.GetState() == PlayerWeapon::FIRING; firing++)
        bazooka.Update(0.1f);
    EXPECT_NEAR(firing, 5, 1) << "the fire delay of half a second";
    EXPECT_EQ(bazooka.GetState(), PlayerWeapon::RELOADING);
    // Ten steps of 0.1 s cover the reload delay of 1.0 set above, after which one of the two clips
    // has become the loaded rocket.
    for (int i = 0; i < 10; i++)
        bazooka.Update(0.1f);
    EXPECT_EQ(Played("weapon reload bazooka"), 1u);
    EXPECT_EQ(bazooka.GetAmmo(), 1);
    EXPECT_EQ(bazooka.GetClips(), 1);
}

TEST_F(ThrownWeaponsTest, AnEmptyBazookaOnlyClicks)
{
    RecordingPlayerControl player(Vector3(0, 0, -5));
    Tuned<BazookaWeapon> bazooka;
    bazooka.Clip(0, 0);
    EXPECT_FALSE(bazooka.Fire(true));
    EXPECT_EQ(Played("weapon empty bazooka"), 1u);
    // A real shot leaves a rocket and a shake, so finding neither shows that the refusal comes
    // before both.
    EXPECT_TRUE(ProjectileManager::Instance()->GetRockets().empty());
    EXPECT_TRUE(player.shakes.empty());
}
