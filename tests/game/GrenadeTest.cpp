/*
 * Checks the body a grenade gets and what happens when its fuse runs out. A test moves the grenade
 * and updates it by hand; at the end of the fuse it hands its blast to the explosion manager,
 * which pushes bodies at once and spreads the damage over its own later updates. Recorders
 * standing at known distances add up that damage. The manager is shared, so it is set up after the
 * physics world and shut down before it.
 */
#include "game/Grenade.h"

#include "game/ExplosionManager.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/World.h"
#include "tests/game/DamageRecorder.h"
#include "tests/game/RecordingPlayerControl.h"
#include "tests/physics/PhysicsTest.h"

namespace
{

class GrenadeTest : public PhysicsTest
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
        PhysicsTest::TearDown();
    }

    ExplosionManager* explosions = ExplosionManager::Instance();
};

} // namespace

TEST_F(GrenadeTest, AGrenadeIsABoxBodyOnTheElementLayerThatBlastsDoNotPush)
{
    Grenade grenade(Grenade::LIMONKA);
    RigidBody* body = grenade.GetBody();
    EXPECT_EQ(body->GetEntity()->GetWorld(), HavokEngine::Instance()->GetWorld());
    EXPECT_TRUE(body->GetEntity()->HasProperty(PROPERTY_NOT_PUSHED));
    EXPECT_EQ(body->GetEntity()->GetFilterInfo(), phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, 0));
    EXPECT_EQ(body->GetEntity()->GetMass(), 1.0f);
    grenade.SetPosition(Vector3(0, 5, 0));
    grenade.SetLinearVelocity(Vector3(3, 0, 0));
    grenade.SetRotation(Quaternion());
    EXPECT_EQ(body->GetLinearVelocity().Length(), 0.0f) << "a move stops it";
}

TEST_F(GrenadeTest, AGrenadeExplodesOnceWhenItsFuseIsUsedUpHurtingAndPushingWhatIsNear)
{
    DamageRecorder element(Vector3(3, 0, 0));
    RigidBody* box = Add(RigidBodyFactory::CreateBox(Vector3(-3, 0, 0), Vector3(0.5f, 0.5f, 0.5f), 10.0f));
    RecordingPlayerControl player(Vector3(0, 0, 4));
    Grenade grenade(Grenade::STICK);
    grenade.SetPosition(Vector3(0, 0, 0));
    grenade.fuse = 3.0f;
    grenade.damage = 120.0f;
    grenade.GetBody()->GetEntity()->Fix(); // no ground to lie on
    // Eleven quarters of a second make 2.75 of the 3 seconds, and the twelfth uses up the rest.
    // Quarters are exact in binary, so no rounding can shift the moment.
    for (int i = 0; i < 11; i++)
        grenade.Update(0.25f);
    EXPECT_FALSE(grenade.IsExploded());
    EXPECT_TRUE(explosions->GetEffects().empty());
    grenade.Update(0.25f);
    EXPECT_TRUE(grenade.IsExploded());
    ASSERT_EQ(explosions->GetEffects().size(), 1u);
    EXPECT_EQ(explosions->GetEffects()[0]->type, EFFECT_GROUND_EXPLOSION);
    // The grenade lies at height 0, so the effect is placed 2.25 above it.
    EXPECT_NEAR(explosions->GetEffects()[0]->position.y, 2.25f, 1e-5f);
    EXPECT_LT(box->GetLinearVelocity().x, -1.0f) << "pushed away";
    EXPECT_EQ(player.shakes.size(), 1u);
    grenade.Update(0.25f);
    EXPECT_EQ(explosions->GetEffects().size(), 1u) << "never again";

    for (int i = 0; i < 60; i++)
        explosions->Update(1.0f / 60.0f);
    // Damage falls off linearly to nothing at 7 units, and half of it arrives: at distance 3 that
    // is 4/7 * 120 * 0.5, about 34.3, and for the player at 4 it is 3/7 * 60, about 25.7.
    EXPECT_NEAR(element.total, (7.0f - 3.0f) / 7.0f * 120.0f * 0.5f, 1.5f);
    EXPECT_NEAR(player.TotalDamage(), (7.0f - 4.0f) / 7.0f * 120.0f * 0.5f, 1.5f);
}
