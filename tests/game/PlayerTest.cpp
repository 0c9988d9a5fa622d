/*
 * Checks how the player takes healing and damage, how often a hit sounds, where he is, and what
 * hits or hides him. Player is one shared instance, so the fixture resets the fields the tests
 * change and detaches the control afterwards. A FakeControl local to a test supplies the position
 * and the cylinder hit test. The line of sight test also starts and stops the physics engine
 * itself, since the fixture does not.
 */
#include "game/Player.h"

#include "engine/TimeInfo.h"
#include "engine/WW2Parameters.h"
#include "game/PlayerControl.h"
#include "physics/HavokEngine.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/Shape.h"
#include "platform/phys/World.h"
#include "sound/SoundEngine.h"
#include "sound/SoundFxInfo.h"
#include "tests/game/OnFootTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class PlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        player->health = 100.0f;
        player->damageDivisor = 1.0f;
        player->lastHitSoundTime = 0.0f;
        WW2Parameters::Instance()->missionWon = false;
    }

    void TearDown() override
    {
        // The next test starts without a control, even when this one returned early from a failed
        // assertion.
        player->SetControl(nullptr);
        WW2Parameters::Instance()->missionWon = false;
    }

    Player* player = Player::Instance();
};

} // namespace

TEST_F(PlayerTest, HealthRisesToAFullHundredAndFallsToNoLessThanZero)
{
    // A heal or damage of 0 means that the call is not made, so healed counts only in rows with a
    // heal.
    struct Case {
        float health;
        float divisor;
        float heal;
        float damage;
        bool healed;
        float after;
    };
    // A full 100 refuses the heal, while 99.5 accepts it and stops at 100. With a divisor of 4, 30
    // damage costs 7.5, and 50 - 7.5 = 42.5. The last row takes far more than there is and ends at
    // 0.
    const Case cases[] = {
        {100.0f, 1.0f, 25.0f, 0.0f, false, 100.0f}, {99.5f, 1.0f, 25.0f, 0.0f, true, 100.0f},
        {80.0f, 1.0f, 25.0f, 0.0f, true, 100.0f},   {50.0f, 4.0f, 0.0f, 30.0f, true, 42.5f},
        {50.0f, 1.0f, 0.0f, 999999.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        player->health = c.health;
        player->damageDivisor = c.divisor;
        if (c.heal != 0.0f) {
            EXPECT_EQ(player->AddHealth(c.heal), c.healed) << c.health;
        }
        if (c.damage != 0.0f)
            player->TakeDamage(c.damage);
        EXPECT_FLOAT_EQ(player->health, c.after) << c.health;
    }
}

TEST_F(PlayerTest, AWonMissionCannotBeLost)
{
    WW2Parameters::Instance()->missionWon = true;
    player->TakeDamage(50.0f);
    EXPECT_EQ(player->health, 100.0f);
}

TEST_F(PlayerTest, HitSoundsComeAtMostEveryThreeSeconds)
{
    SoundEngine* sound = SoundEngine::Instance();
    sound->SetEnabled(true);
    // The sample does not exist, which is enough here: the test watches lastHitSoundTime and not
    // what is heard.
    for (int i = 1; i <= 3; i++) {
        SoundFxInfo* info = new SoundFxInfo;
        info->sampleName = "missing sample";
        sound->RegisterFx(FormatString("player hit %d", i).c_str(), info);
    }
    TimeInfo* time = TimeInfo::Instance();
    // Ten seconds ahead of the clock lies well past the lastHitSoundTime of 0 from SetUp, so the
    // first hit is due a sound even when the clock has barely started.
    float start = time->GetTime() + 10.0f;
    time->Update(start - time->GetTime());
    std::vector<float> sounds;
    for (float after : {0.0f, 1.0f, 3.5f}) {
        // Update takes a step and not a time of day, so the wanted time is turned into a
        // difference.
        time->Update(start + after - time->GetTime());
        float before = player->lastHitSoundTime;
        player->TakeDamage(1.0f);
        if (player->lastHitSoundTime != before)
            sounds.push_back(after);
    }
    // The hit at 1 s is silent and must not restart the wait: counted from it, the hit at 3.5 s
    // would come after 2.5 s and be silent too.
    EXPECT_EQ(sounds, (std::vector<float>{0.0f, 3.5f}));
    sound->Clear();
    sound->SetEnabled(false);
}

TEST_F(PlayerTest, PositionFollowsTheControlAndStaysWhenItGoes)
{
    EXPECT_EQ(player->GetControl(), nullptr);
    FakeControl control;
    control.SetPosition({3.0f, 2.0f, 1.0f});
    player->SetControl(&control);
    EXPECT_EQ(player->GetPosition()->x, 3.0f);
    // The two points differ in z alone, 5 - 1 = 4.
    EXPECT_FLOAT_EQ(player->DistanceTo({3.0f, 2.0f, 5.0f}), 4.0f);
    player->SetControl(nullptr);
    EXPECT_EQ(player->GetPosition()->z, 1.0f) << "the last known position";
}

TEST_F(PlayerTest, CylinderHitTestTakesTheFirstCrossing)
{
    FakeControl control;
    control.SetPosition({0.0f, 1.0f, 0.0f});
    struct Case {
        Vector3 from;
        Vector3 to;
        bool hit;
        Vector3 point;
    };
    // The control stands at (0, 1, 0), and the expected points describe a cylinder of radius 0.3
    // reaching up to y = 2. A line at z = 0.31 therefore just misses the side, and one at y = 2.1
    // passes over the cap.
    const Case cases[] = {
        {{-5, 1, 0}, {5, 1, 0}, true, {-0.3f, 1, 0}},      // through the side
        {{0, 5, 0.1f}, {0, -5, 0.1f}, true, {0, 2, 0.1f}}, // through the top cap
        {{-5, 1, 0.31f}, {5, 1, 0.31f}, false, {}},        // past the side
        {{-5, 2.1f, 0}, {5, 2.1f, 0}, false, {}},          // over the top
        {{-5, 1, 0}, {-1, 1, 0}, false, {}},               // stops short
    };
    for (const Case& c : cases) {
        RaycastResult result;
        // This differs from the 0 that a hit writes, so a write on a miss would show.
        result.fraction = 0.5f;
        ASSERT_EQ(control.HitTest(c.from, c.to, &result), c.hit) << c.from.x << " " << c.from.y;
        if (!c.hit) {
            EXPECT_EQ(result.fraction, 0.5f) << "a miss leaves the record alone";
            continue;
        }
        EXPECT_NEAR(result.point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(result.point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(result.point.z, c.point.z, 1e-4f);
        // These values are the same for a hit on the side and on the cap, so a caller can learn
        // the place from the record but not the surface's direction or the distance.
        EXPECT_EQ(result.normal.y, 1.0f);
        EXPECT_EQ(result.collidable, nullptr);
        EXPECT_EQ(result.fraction, 0.0f);
    }
}

TEST_F(PlayerTest, LineOfSightStopsAtWallsButNotAtThePlayersCar)
{
    HavokEngine::Instance()->Init();
    EXPECT_TRUE(player->LineOfSight({0, 1, -10}, {0, 1, 10}));
    std::unique_ptr<RigidBody> wall(RigidBodyFactory::CreateBox({0, 1, 0}, {4, 4, 0.5f}, 0.0f));
    HavokEngine::Instance()->AddRigidBody(wall.get());
    EXPECT_FALSE(player->LineOfSight({0, 1, -10}, {0, 1, 10}));
    // The body stays in the same place in the world, so the property alone decides whether it
    // blocks the view.
    wall->SetProperty(PROPERTY_PLAYER_CAR, 1);
    EXPECT_TRUE(player->LineOfSight({0, 1, -10}, {0, 1, 10}));
    // The wall would otherwise still stand in the line for the phantom checks. Its unique_ptr
    // keeps it alive until the test ends.
    HavokEngine::Instance()->RemoveRigidBody(wall.get());

    // The character's phantom around the end of the line is the player himself; a phantom that another
    // control left idle is in the way like any body.
    FakeControl control;
    FakeControl idle;
    player->SetControl(&control);
    phys::BoxShape* box = phys::BoxShape::Create({0.4f, 1.0f, 0.4f, 0.0f});
    phys::ShapePhantom* own = phys::ShapePhantom::Create(box, {{0, 1, 9.5f, 0}, {}});
    phys::ShapePhantom* other = phys::ShapePhantom::Create(box, {{0, 1, -5.0f, 0}, {}});
    // The pointer becomes an Object* before it becomes an integer, because a base's address can
    // differ from that of the derived object.
    own->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(&control)));
    other->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(static_cast<Object*>(&idle)));
    phys::World* world = HavokEngine::Instance()->GetWorld();
    world->AddPhantom(own);
    EXPECT_TRUE(player->LineOfSight({0, 1, -10}, {0, 1, 10}));
    world->AddPhantom(other);
    EXPECT_FALSE(player->LineOfSight({0, 1, -10}, {0, 1, 10})) << "the idle control's phantom";
    world->RemovePhantom(other);
    world->RemovePhantom(own);
    // Each Create gave the test one reference, which it returns after the world has let go of the
    // phantoms.
    other->RemoveReference();
    own->RemoveReference();
    box->RemoveReference();
    player->SetControl(nullptr); // before the control goes out of scope
    HavokEngine::Instance()->Exit();
}
