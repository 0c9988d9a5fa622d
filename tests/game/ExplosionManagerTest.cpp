/*
 * Steps the explosion manager by fixed times and compares effects, damage, pushes, shakes and
 * muzzle flashes with values worked out from distance and time. The manager is a singleton, so the
 * fixture starts it after the physics world and ends it before that world goes. Damage and pushes
 * are observed through recorder elements and a recording player placed at chosen distances from
 * the blast.
 */
#include "game/ExplosionManager.h"

#include "engine/GameElement.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "game/MuzzleFlash.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "render/RenderEngine.h"
#include "tests/game/DamageRecorder.h"
#include "tests/game/RecordingPlayerControl.h"
#include "tests/physics/PhysicsTest.h"

#include <cmath>
#include <functional>
#include <memory>

namespace
{

class ExplosionManagerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        manager->Init();
    }
    void TearDown() override
    {
        manager->Exit();
        PhysicsTest::TearDown();
    }

    // Seconds of updates of 1/100 s until the effect is gone.
    float Lifetime(ExplosionEffect* effect)
    {
        float seconds = 0.0f;
        // Looks only at the newest effect, so the one measured must be the last added. The list is
        // tested for emptiness before back() is used, the pointer is compared but never followed,
        // and the 10 second limit ends the loop if the effect never goes.
        while (!manager->GetEffects().empty() && manager->GetEffects().back().get() == effect && seconds < 10.0f) {
            manager->Update(0.01f);
            seconds += 0.01f;
        }
        return seconds;
    }

    ExplosionManager* manager = ExplosionManager::Instance();
};

} // namespace

TEST_F(ExplosionManagerTest, EffectsLastOneRunOfTheirSheetAndPuffsFadeInHalfASecond)
{
    struct Case {
        int type;
        float seconds;
    };
    // The tank explosion lasts 56/60 = 0.933 s and the flames 56/55 = 1.018 s. The tolerance of
    // 0.015 s leaves room for one step of 0.01 s, since an effect can only vanish at the end of a
    // step.
    const Case cases[] = {{EFFECT_DUST, 0.4f},
                          {EFFECT_BLOOD, 0.4f},
                          {EFFECT_TANK_EXPLOSION, 56.0f / 60.0f},
                          {EFFECT_GROUND_EXPLOSION, 1.4f},
                          {EFFECT_FLAMES, 56.0f / 55.0f},
                          {EFFECT_SMOKE_PUFF, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(Lifetime(manager->AddEffect(c.type, Vector3(0, 0, 50), 1.0f)), c.seconds, 0.015f);
    }
}

TEST_F(ExplosionManagerTest, ADelayedEffectWaitsBeforeItAnimatesAndASmokePuffMovesGrowsAndTurns)
{
    ExplosionEffect* dust = manager->AddEffect(EFFECT_DUST, Vector3(0, 0, 50), 1.0f);
    dust->delay = 0.3f;
    // Uses up 0.2 s of the 0.3 s delay, so the animation must still stand at its first frame.
    for (int i = 0; i < 20; i++)
        manager->Update(0.01f);
    EXPECT_EQ(dust->billboard.GetCurrentFrame(), 0.0f);
    // 0.1 s of delay is left, and the sheet's own 0.4 s follows.
    EXPECT_NEAR(Lifetime(dust), 0.5f, 0.015f);

    ExplosionEffect* puff = manager->AddEffect(EFFECT_SMOKE_PUFF, Vector3(0, 0, 0), 0.1f);
    puff->velocity = Vector3(5, 0, 0);
    puff->growth = 4.0f;
    puff->spin = 1.0f;
    // A quarter of a second moves the puff 5 * 0.25 = 1.25, grows it from 0.1 by 4 * 0.25 to 1.1
    // and turns it by 0.25. Half of its 0.5 s life is over, so its alpha is 0.5.
    manager->Update(0.25f);
    EXPECT_NEAR(puff->position.x, 1.25f, 1e-5f);
    EXPECT_NEAR(puff->billboard.GetSize(), 1.1f, 1e-5f);
    EXPECT_NEAR(puff->angle, 0.25f, 1e-5f);
    EXPECT_NEAR(puff->billboard.GetColor().a, 0.5f, 1e-5f);
}

TEST_F(ExplosionManagerTest, TheHudFlashFollowsTheViewDirectionAndFadesFrom20To40Units)
{
    struct Case {
        Vector3 offset;
        float intensity;
    };
    const Vector3 view(0, 0, 1);
    // The expected value is the cosine between offset and view, cut off at 0, times a fade of (40
    // - distance) / 20 held within 0 and 1. At 30 units ahead that is 0.5; at (10, 0, 10) the
    // distance of 14.1 is not faded yet and the cosine of 45 degrees remains. A zero offset has no
    // direction and counts as full.
    const Case cases[] = {{Vector3(0, 0, 30), 0.5f}, {Vector3(0, 0, -30), 0.0f},
                          {Vector3(0, 0, 10), 1.0f}, {Vector3(10, 0, 10), std::sqrt(0.5f)},
                          {Vector3(0, 0, 40), 0.0f}, {Vector3(0, 0, 0), 1.0f},
                          {Vector3(10, 0, 0), 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ExplosionFlashIntensity(c.offset, view), c.intensity, 1e-5f)
            << c.offset.x << " " << c.offset.y << " " << c.offset.z;
}

TEST_F(ExplosionManagerTest, ADamageAreaDeliversItsRateOverItsTimeFallingOffToNothingAtItsRadius)
{
    DamageRecorder centre(Vector3(0, 0, 0));
    DamageRecorder near(Vector3(1.5f, 0, 0));
    DamageRecorder outside(Vector3(0, 0, 10));
    RecordingPlayerControl player(Vector3(2, 0, 0));
    // Radius 4 and a rate of 10 per second for 0.5 s give 5 at the centre.
    manager->AddDamageArea(Vector3(0, 0, 0), 4.0f, 10.0f, 0.5f);
    // Runs for one second, twice the area's time, so the totals also show that it stops.
    for (int i = 0; i < 60; i++)
        manager->Update(1.0f / 60.0f);
    EXPECT_NEAR(centre.total, 5.0f, 0.2f);
    // At 1.5 units the share is (4 - 1.5) / 4, which gives 3.125; the player at 2 units gets half,
    // 2.5.
    EXPECT_NEAR(near.total, 5.0f * 2.5f / 4.0f, 0.15f);
    EXPECT_EQ(outside.total, 0.0f);
    EXPECT_NEAR(player.TotalDamage(), 2.5f, 0.1f);
    EXPECT_TRUE(manager->GetDamageAreas().empty());

    RecordingPlayerControl atRadius(Vector3(4, 0, 0));
    manager->ApplyDamage(Vector3(0, 0, 0), 4.0f, 10.0f);
    // Exactly at the radius the player is not called at all, rather than called with a damage of
    // 0.
    EXPECT_TRUE(atRadius.damage.empty());
}

// A handler that takes another body out of the world and adds a damage area must not disturb the pass.
TEST_F(ExplosionManagerTest, AHandlerThatChangesTheWorldLeavesTheRestOfThePassSound)
{
    auto first = std::make_unique<DamageRecorder>(Vector3(0.5f, 0, 0));
    auto second = std::make_unique<DamageRecorder>(Vector3(-0.5f, 0, 0));
    auto removeBodyOf = [this](DamageRecorder* other) {
        return [this, other]() {
            HavokEngine::Instance()->RemoveRigidBody(other->body.get());
            manager->AddDamageArea(Vector3(20, 0, 0), 8.0f, 50.0f, 0.5f);
        };
    };
    // Each handler removes the other's body, so the test holds whichever of the two is reached
    // first.
    first->onDamage = removeBodyOf(second.get());
    second->onDamage = removeBodyOf(first.get());
    manager->ApplyDamage(Vector3(0, 0, 0), 4.0f, 10.0f);
    // Adds two truth values: exactly one element was damaged, and the one whose body had been
    // taken out got nothing.
    EXPECT_EQ((first->total > 0.0f) + (second->total > 0.0f), 1);
    EXPECT_EQ(manager->GetDamageAreas().size(), 1u);
}

TEST_F(ExplosionManagerTest, ABlastPushesMovableBodiesAwayAndShakesThePlayerWithinTenUnits)
{
    DamageRecorder pushed(Vector3(2, 0, 0));
    // At 0.005 units from the blast the body is too close to be given a direction, and it must
    // stay at rest.
    DamageRecorder centre(Vector3(0, 0, 0.005f));
    DamageRecorder exempt(Vector3(0, 0, -2));
    exempt.body->SetProperty(PROPERTY_NOT_PUSHED, 1);
    manager->Blast(Vector3(0, 0, 0), 10.0f, 400.0f);
    // The push falls off with distance: 0.8 * 400 = 320, divided by the mass of 10, gives a speed
    // of 32.
    EXPECT_NEAR(pushed.body->GetLinearVelocity().x, (10.0f - 2.0f) / 10.0f * 400.0f / 10.0f, 1e-3f);
    EXPECT_EQ(centre.body->GetLinearVelocity().Length(), 0.0f);
    EXPECT_EQ(exempt.body->GetLinearVelocity().Length(), 0.0f);

    struct Case {
        float distance;
        int shakes;
        float strength;
    };
    // The strength is 1 - distance / 10, so 9.5 gives 0.05 and 10 gives no shake. The blasts below
    // have a radius of only 2, which shows that the shake's reach does not depend on it.
    const Case cases[] = {{0.0f, 1, 1.0f}, {9.5f, 1, 0.05f}, {10.0f, 0, 0.0f}, {12.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        RecordingPlayerControl player(Vector3(0, 50, c.distance));
        manager->Blast(Vector3(0, 50, 0), 2.0f, 400.0f);
        ASSERT_EQ(int(player.shakes.size()), c.shakes);
        if (c.shakes) {
            EXPECT_NEAR(player.shakes[0], c.strength, 1e-5f);
        }
    }
}

TEST_F(ExplosionManagerTest, AMuzzleFlashShowsForOneFrameAndThe65thOfAFrameIsDropped)
{
    for (int i = 0; i < 65; i++)
        manager->AddMuzzleFlash(Vector3(float(i), 0, 0), 0.5f);
    const auto& flashes = manager->GetMuzzleFlashes();
    ASSERT_EQ(flashes.size(), 64u);
    // The accepted flashes stand at x = 0 to 63; the dropped one would have been at 64.
    for (const auto& flash : flashes)
        EXPECT_LT(flash->GetPosition()->x, 64.0f) << "the 65th found no flash";
    // The frame they were asked for in shows them, drawn once, twice or not at all; the next frame frees them.
    manager->Update(1.0f / 60.0f);
    RenderEngine engine;
    for (int paint = 0; paint < 2; paint++) {
        manager->Render(&engine);
        for (const auto& flash : flashes)
            EXPECT_TRUE(flash->shown) << paint;
    }
    manager->Update(1.0f / 60.0f);
    for (const auto& flash : flashes)
        EXPECT_FALSE(flash->shown);
    manager->AddMuzzleFlash(Vector3(70, 0, 0), 0.5f);
    // The new flash takes over the first freed slot, and the list held by reference shows it
    // there.
    EXPECT_EQ(flashes[0]->GetPosition()->x, 70.0f);
    EXPECT_EQ(flashes[0]->GetSize(), 0.5f);
}
