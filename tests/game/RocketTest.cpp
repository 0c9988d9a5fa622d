/*
 * Flies rockets through a small physics world and checks whether, where and how they explode.
 * Launched fills a rocket as a plain value, FlyOut or single Update calls move it, and what it
 * causes lands in the shared ExplosionManager, where the tests count effects by type and look at
 * damage areas. The manager is initialised after the physics and shut down before it. A rocket is
 * spent once its lifetime is 0 or less, by a hit or by running out.
 */
#include "game/Rocket.h"

#include "engine/MathConstants.h"
#include "engine/WW2Parameters.h"
#include "game/ExplosionManager.h"
#include "physics/Raycaster.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"
#include "tests/game/RecordingPlayerControl.h"
#include "tests/physics/PhysicsTest.h"

namespace
{

class RocketTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        explosions->Init();
    }
    void TearDown() override
    {
        explosions->Exit();
        // The quality is a shared setting that one of the tests changes.
        WW2Parameters::Instance()->quality = 2;
        PhysicsTest::TearDown();
    }

    static Rocket Launched(const Vector3& from, const Vector3& velocity, float lifetime = 2.0f)
    {
        Rocket rocket;
        rocket.SetPosition(from);
        rocket.SetVelocity(velocity);
        // The view starts out equal to the flight, so a converging rocket has nothing to correct
        // until a test changes one of them.
        rocket.SetViewPosition(from);
        rocket.SetViewVelocity(velocity);
        rocket.lifetime = lifetime;
        rocket.damage = 100.0f;
        return rocket;
    }

    // Updates of 1/60 s until the rocket is spent; how many it took.
    static int FlyOut(Rocket& rocket)
    {
        int updates = 0;
        // The cap ends the loop for a rocket that is not spent; 1000 updates are more than 16 s,
        // against a default lifetime of 2 s.
        while (rocket.lifetime > 0.0f && updates < 1000) {
            rocket.Update(1.0f / 60.0f);
            updates++;
        }
        return updates;
    }

    size_t Count(int type) const
    {
        size_t count = 0;
        for (const auto& effect : explosions->GetEffects())
            count += effect->type == type;
        return count;
    }

    ExplosionManager* explosions = ExplosionManager::Instance();
};

} // namespace

TEST_F(RocketTest, ARocketExplodesAtAWallOneUnitAheadOnTheUpdateThatCrossesIt)
{
    // The box is centred at 1.1 and 0.2 thick, so its near face is at z = 1. At 50 units a second
    // an update covers 0.83, and the second one crosses the face.
    Add(RigidBodyFactory::CreateBox(Vector3(0, 0, 1.1f), Vector3(4, 4, 0.2f), 0.0f));
    Rocket rocket = Launched(Vector3(0, 0, 0), Vector3(0, 0, 50));
    FlyOut(rocket);
    // A hit sets the lifetime to -1, and the same update still takes off its 1/60 s.
    EXPECT_EQ(rocket.lifetime, -1.0f - 1.0f / 60.0f);
    ASSERT_EQ(Count(EFFECT_TANK_EXPLOSION), 1u);
    for (const auto& effect : explosions->GetEffects())
        if (effect->type == EFFECT_TANK_EXPLOSION) {
            // The explosion belongs at the face, not at 1.67 where the crossing update would have
            // ended.
            EXPECT_NEAR(effect->position.z, 1.0f, 0.03f);
            EXPECT_EQ(effect->size, 3.0f);
        }
    ASSERT_EQ(explosions->GetDamageAreas().size(), 1u);
    EXPECT_EQ(explosions->GetDamageAreas()[0].radius, 5.0f);
    // This is the damage that Launched gave the rocket.
    EXPECT_EQ(explosions->GetDamageAreas()[0].damagePerSecond, 100.0f);
}

TEST_F(RocketTest, TenUnitsOfFlightLayFiveTenOrTwentyPuffsByDetailQuality)
{
    // Over ten units these are spacings of 2, 1 and 0.5 units.
    const size_t puffs[] = {5, 10, 20};
    for (int quality = 0; quality < 3; quality++) {
        SCOPED_TRACE(quality);
        WW2Parameters::Instance()->quality = quality;
        // Starting the manager afresh removes the puffs of the previous quality.
        explosions->Exit();
        explosions->Init();
        Rocket rocket = Launched(Vector3(0, 50, 0), Vector3(0, 0, 10), 100.0f);
        rocket.Update(0.1f);
        // Measuring starts after one unit of flight. At a spacing of 1 the whole flight of 11
        // units would suggest 11 puffs, but 10 are expected.
        float start = rocket.GetPosition()->z;
        for (int i = 0; i < 10; i++)
            rocket.Update(0.1f);
        // A last hundredth of a unit carries the rocket past the ten-unit mark, so that rounding
        // in the ten steps cannot cost the final puff.
        rocket.Update(0.001f);
        EXPECT_NEAR(rocket.GetPosition()->z - start, 10.01f, 1e-3f);
        EXPECT_EQ(Count(EFFECT_SMOKE_PUFF), puffs[quality]);
    }
    const ExplosionEffect& puff = *explosions->GetEffects().front();
    EXPECT_EQ(puff.growth, 4.0f);
    // The puff moves at half the rocket's speed of 10.
    EXPECT_NEAR(puff.velocity.z, 5.0f, 1e-5f);
    EXPECT_LE(std::abs(puff.spin), 90.0f * DEG_TO_RAD + 1e-5f) << "degrees per second, as radians";
    EXPECT_LE(puff.angle, TWO_PI + 1e-5f);
}

TEST_F(RocketTest, ThePlayersOwnRocketPassesItsControlAndAnEnemysExplodesAtThePlayer)
{
    RecordingPlayerControl player(Vector3(0, 0, 5));
    Rocket own = Launched(Vector3(0, 0, 0), Vector3(0, 0, 50));
    own.shooter = &player;
    FlyOut(own);
    EXPECT_EQ(Count(EFFECT_TANK_EXPLOSION), 0u);

    // This rocket has no shooter set, so the player's control does not let it through.
    Rocket enemy = Launched(Vector3(0, 0.5f, 0), Vector3(0, 0, 50));
    FlyOut(enemy);
    ASSERT_EQ(Count(EFFECT_TANK_EXPLOSION), 1u);
    for (const auto& effect : explosions->GetEffects())
        if (effect->type == EFFECT_TANK_EXPLOSION) {
            EXPECT_EQ(effect->position.z, 5.0f) << "at the player's position, not where it crossed";
        }
    EXPECT_EQ(player.shakes.size(), 1u);
}

TEST_F(RocketTest, ARocketThatRunsOutOfTimeVanishesWithoutAnExplosion)
{
    Rocket rocket = Launched(Vector3(0, 0, 0), Vector3(0, 0, 50), 0.5f);
    // 0.5 s in steps of 1/60 s makes 30 updates.
    EXPECT_EQ(FlyOut(rocket), 30);
    EXPECT_EQ(Count(EFFECT_TANK_EXPLOSION), 0u);
    EXPECT_TRUE(explosions->GetDamageAreas().empty());
}

TEST_F(RocketTest, AConvergingRocketIsPulledTowardsTheLineOfSight)
{
    Rocket rocket = Launched(Vector3(0, 0, 0), Vector3(10, 0, 0));
    rocket.SetViewVelocity(Vector3(0, 0, 10));
    rocket.converge = true;
    rocket.Update(0.1f);
    // The new velocity is one tenth of the rocket's own (10, 0, 0) and nine tenths of the view's
    // (0, 0, 10).
    EXPECT_NEAR(rocket.GetVelocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rocket.GetVelocity().z, 9.0f, 1e-5f);

    // Where flight and view already agree, the pull must not change the speed.
    Rocket straight = Launched(Vector3(0, 0, 0), Vector3(0, 0, 10));
    straight.converge = true;
    straight.Update(0.1f);
    EXPECT_NEAR(straight.GetVelocity().z, 10.0f, 1e-5f);
}

// The character's phantom is larger than the character: a rocket fired while running, which the phantom
// catches up with, must not go off at its shooter.
TEST_F(RocketTest, ARocketPassesThroughPhantomsOfTheWorld)
{
    phys::BoxShape* box = phys::BoxShape::Create({1.0f, 1.0f, 1.0f, 0.0f});
    phys::ShapePhantom* phantom = phys::ShapePhantom::Create(box, {{0.0f, 0.0f, 3.0f, 0.0f}, {}});
    box->RemoveReference();
    HavokEngine::Instance()->GetWorld()->AddPhantom(phantom);
    RaycastResult hit;
    // An ordinary ray does stop at this phantom; without that proof the rocket's passing would
    // show nothing.
    ASSERT_TRUE(Raycaster::Instance()->CastRay(Vector3(0, 0, 0), Vector3(0, 0, 10), hit))
        << "rays that stop at phantoms";
    // 0.2 s at 50 units a second is 10 units, well past the phantom at z = 3.
    Rocket rocket = Launched(Vector3(0, 0, 0), Vector3(0, 0, 50), 0.2f);
    FlyOut(rocket);
    EXPECT_EQ(Count(EFFECT_TANK_EXPLOSION), 0u);
    HavokEngine::Instance()->GetWorld()->RemovePhantom(phantom);
    phantom->RemoveReference();
}
