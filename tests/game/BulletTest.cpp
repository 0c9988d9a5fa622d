/*
 * Fires single bullets through the pool of the ProjectileManager singleton, steps the pool by hand
 * and checks who was told of a hit, which sounds and dust followed and where the bullet went. The
 * fixture registers a fake control with the Player singleton at z = 10, straight in the line of
 * fire, so tests about other targets take it away first. Hits arrive as "bullet hit" messages,
 * which the target and the control record. The pool, the physics world and the explosion manager
 * are shared singletons, so a test that fires twice must reset what it counts in between.
 */
#include "engine/GameElement.h"
#include "engine/MessageServer.h"
#include "game/ExplosionManager.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "physics/RigidBodyFactory.h"
#include "tests/game/OnFootTest.h"

#include <cmath>

namespace
{

int BulletHitId()
{
    return MessageServer::Instance()->GetMessageId("bullet hit");
}

// An element that only remembers the hits it was sent.
class Target : public GameElement
{
public:
    void Render() override {}
    void Update(float /*dt*/) override {}
    intptr_t OnMessage(int message, const void* data) override
    {
        // The record is copied, so it can still be examined after the sender's data is gone.
        if (message == BulletHitId())
            hits.push_back(*static_cast<const BulletHitInfo*>(data));
        return 0;
    }

    std::vector<BulletHitInfo> hits;
};

class BulletTest : public OnFootTest
{
protected:
    void SetUp() override
    {
        OnFootTest::SetUp();
        // At the height of the muzzle that Fire uses and 10 units ahead: a bullet at speed 80 gets
        // here after 0.125 s, well inside its 0.4 s.
        control.SetPosition({0.0f, 1.0f, 10.0f});
        Player::Instance()->SetControl(&control);
    }

    void TearDown() override
    {
        // The control is a member of the fixture and dies with it, so the singleton has to let go
        // of the pointer first.
        Player::Instance()->SetControl(nullptr);
        OnFootTest::TearDown();
    }

    // A fixed box of edge 2 centred at the point, optionally owned by the target or with another property.
    RigidBody* AddBox(const Vector3& centre, Object* owner = nullptr, int32_t property = 0)
    {
        // Mass 0 makes the box fixed. Its near face lies 1 before the centre, so a centre at z =
        // 10.5 is hit at 9.5.
        RigidBody* body = RigidBodyFactory::CreateBox(centre, {2.0f, 2.0f, 2.0f}, 0.0f);
        if (owner)
            body->SetProperty(PROPERTY_OWNER, reinterpret_cast<intptr_t>(owner));
        // The value 0 stands for no extra property; any other id is set as a flag with the value
        // 1.
        if (property)
            body->SetProperty(property, 1);
        return Add(body);
    }

    // A shot from the origin along +z at speed 80.
    static bool Fire(Object* shooter, float lifetime = 0.4f, bool tracer = false)
    {
        ProjectileInfo info;
        info.muzzlePosition = {0.0f, 1.0f, 0.0f};
        info.speed = 80.0f;
        info.lifetime = lifetime;
        info.tracer = tracer;
        info.damage = 7.0f;
        info.shooter = shooter;
        // Returns whether the pool took the bullet; the callers assert it, because First would
        // otherwise read a slot without their shot.
        return ProjectileManager::Instance()->AddBullet(info);
    }

    // Holds for one bullet at a time. The slot stays readable after the bullet has died, which is
    // how the tests see its last position and lifetime.
    static Bullet& First() { return ProjectileManager::Instance()->GetBullets()[0]; }

    // Updates the pool until nothing flies, at most a second.
    static void Fly(float dt)
    {
        // The limit keeps a bullet that never dies from hanging the test. A lifetime of 0.4 s at
        // dt 1/20 needs about 8 of the 20 updates.
        for (int i = 0; i < int(1.0f / dt) && ProjectileManager::Instance()->GetBullets()[0].lifetime > 0.0f; i++)
            ProjectileManager::Instance()->Update(dt);
    }

    size_t HitSounds() const
    {
        // Adding up all four variants makes the count independent of which one was played.
        return Played("bullet hit 1") + Played("bullet hit 2") + Played("bullet hit 3") + Played("bullet hit 4");
    }

    FakeControl control;
};

TEST_F(BulletTest, ABulletThatHitsNothingDiesAfterItsLifetime)
{
    // The control stands in the line of fire at z = 10 and would stop the bullet.
    Player::Instance()->SetControl(nullptr);
    ASSERT_TRUE(Fire(nullptr));
    int updates = 0;
    while (First().lifetime > 0.0f && updates < 100) {
        ProjectileManager::Instance()->Update(1.0f / 60.0f);
        updates++;
    }
    // 80 units a second for 0.4 s make 32 units; the bullet may end up to one update's travel,
    // 1.33 units, off that.
    EXPECT_NEAR(First().GetPosition()->z, 32.0f, 80.0f / 60.0f + 1e-3f);
    EXPECT_EQ(HitSounds(), 0u);
}

TEST_F(BulletTest, EachHitGoesToWhatItHitWithTheUnitDirection)
{
    Target target;
    struct Case {
        const char* what;
        bool wall;        // an ownerless box between the muzzle and the player
        bool owned;       // the box belongs to the target
        int32_t property; // another property of the box
        bool ownShot;     // the player's control fired
        int playerHits;
        int targetHits;
        size_t dust; // puffs where nothing that takes hits was hit
    };
    // The player's own shots pass through the player, yet count as hits on the player when they
    // strike the player's car. Dust is expected just for the bare wall, where nobody takes the
    // hit.
    const Case cases[] = {
        {"the player in the open", false, false, 0, false, 1, 0, 0},
        {"a wall just before the player: the player's hit wins", true, false, 0, false, 1, 0, 0},
        {"an element just before the player", true, true, 0, false, 1, 0, 0},
        {"an element, fired by the player", true, true, 0, true, 0, 1, 0},
        {"a bare wall, fired by the player", true, false, 0, true, 0, 0, 1},
        {"the player's car, fired by the player", true, false, PROPERTY_PLAYER_CAR, true, 1, 0, 0},
        {"the player, fired by the player", false, false, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The sounds are expected as 0 or 1 per case, so nothing counted in an earlier case may
        // carry over.
        Debug::Instance()->Init();
        control.hits.clear();
        target.hits.clear();
        // The boxes are released while the engine they were added to is still running; the new
        // world then starts without the last case's wall.
        bodies.clear();
        HavokEngine::Instance()->Exit();
        HavokEngine::Instance()->Init();
        // Crossed in the same update as the player's cylinder (9.7 to 10.3) at dt 1/20, and nearer.
        if (c.wall)
            AddBox({0.0f, 1.0f, 10.5f}, c.owned ? &target : nullptr, c.property);
        ExplosionManager::Instance()->Exit();
        ASSERT_TRUE(Fire(c.ownShot ? &control : nullptr));
        // The bullet moves 4 units an update, so the third one runs from z = 8 to 12 and crosses
        // both the wall at 9.5 and the player at 9.7.
        Fly(1.0f / 20.0f);
        EXPECT_EQ(int(control.hits.size()), c.playerHits) << c.what;
        const auto& effects = ExplosionManager::Instance()->GetEffects();
        // A fatal check, as the loop below relies on the effects being the expected ones.
        ASSERT_EQ(effects.size(), c.dust) << c.what;
        for (const auto& effect : effects) {
            EXPECT_EQ(effect->type, EFFECT_DUST) << c.what;
            EXPECT_EQ(effect->size, 0.4f) << c.what;
        }
        EXPECT_EQ(int(target.hits.size()), c.targetHits) << c.what;
        for (const BulletHitInfo& hit : control.hits) {
            EXPECT_NEAR(hit.direction.z, 1.0f, 1e-5f) << c.what;
            EXPECT_FLOAT_EQ(hit.damage, 7.0f) << c.what;
        }
        for (const BulletHitInfo& hit : target.hits) {
            EXPECT_NEAR(hit.point.z, 9.5f, 0.05f) << c.what;
            EXPECT_NEAR(hit.direction.Length(), 1.0f, 1e-5f) << c.what;
        }
        // A wall is struck in every case that has one; without it a sound needs a hit on the
        // player.
        bool hit = c.wall || c.playerHits > 0;
        EXPECT_EQ(HitSounds(), hit ? 1u : 0u) << c.what;
        // The bullet is spent whether it struck something or, as in the last case, ran out of
        // time.
        EXPECT_LE(First().lifetime, 0.0f) << c.what;
    }
}

TEST_F(BulletTest, WithoutAControlOnlyTheWorldIsTested)
{
    Player::Instance()->SetControl(nullptr);
    Target target;
    AddBox({0.0f, 1.0f, 5.5f}, &target);
    ASSERT_TRUE(Fire(nullptr));
    Fly(1.0f / 60.0f);
    EXPECT_EQ(target.hits.size(), 1u);
    // The owner property holds anything else: no element, no message.
    bodies.clear();
    HavokEngine::Instance()->Exit();
    HavokEngine::Instance()->Init();
    FakeControl other;
    AddBox({0.0f, 1.0f, 5.5f}, &other);
    // Clears the effects so that the count at the end belongs to the second shot alone.
    ExplosionManager::Instance()->Exit();
    ASSERT_TRUE(Fire(nullptr));
    Fly(1.0f / 60.0f);
    EXPECT_TRUE(other.messages.empty());
    EXPECT_EQ(ExplosionManager::Instance()->GetEffects().size(), 1u) << "dust instead";
}

TEST_F(BulletTest, TheTracerIsAtMostTwoLongFromThePreviousPositionAndWaitsForTheFirstMove)
{
    Player::Instance()->SetControl(nullptr);
    ASSERT_TRUE(Fire(nullptr, 1.0f, true));
    Vector3 from;
    Vector3 to;
    // Before the first update there is no previous position to draw from.
    EXPECT_FALSE(First().GetTracer(from, to));
    ProjectileManager::Instance()->Update(1.0f / 16.0f); // 5 units
    ASSERT_TRUE(First().GetTracer(from, to));
    EXPECT_NEAR(from.z, 0.0f, 1e-5f);
    EXPECT_NEAR(to.z, 2.0f, 1e-5f);
    // The step is shorter than the limit of two, so the tracer is as long as the step.
    ProjectileManager::Instance()->Update(1.0f / 80.0f); // 1 unit
    ASSERT_TRUE(First().GetTracer(from, to));
    EXPECT_NEAR(to.z - from.z, 1.0f, 1e-4f);
    // Without the tracer flag nothing is drawn.
    First().tracer = false;
    EXPECT_FALSE(First().GetTracer(from, to));
}

TEST_F(BulletTest, TheSideVectorIsAUnitPerpendicularForEveryDirection)
{
    // The vertical directions matter most: a cross product with the y axis vanishes there. The
    // lengths differ to show that the side is normalized.
    const Vector3 directions[] = {{0, 0, 80}, {3, 4, 0}, {0, 80, 0}, {0, -1, 0}, {1, 1, 1}};
    for (const Vector3& direction : directions) {
        Bullet bullet;
        bullet.SetVelocity(direction);
        Vector3 unit = direction;
        unit.Normalize();
        EXPECT_NEAR(bullet.GetSide().Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(bullet.GetSide().Dot(unit), 0.0f, 1e-5f);
    }
    Bullet still;
    still.SetVelocity(VECTOR3_ZERO);
    // Without a direction the side is the zero vector; a division by the zero length would give
    // NaN and fail here.
    EXPECT_FLOAT_EQ(still.GetSide().Length(), 0.0f);
}

TEST_F(BulletTest, ConvergingHalvesTheDistanceToTheLineOfSightEachUpdate)
{
    Player::Instance()->SetControl(nullptr);
    ProjectileInfo info;
    info.muzzlePosition = {1.0f, 0.0f, 0.0f};
    info.viewPosition = {0.0f, 0.0f, 0.0f};
    info.converge = true;
    info.speed = 10.0f;
    info.lifetime = 1.0f;
    ASSERT_TRUE(ProjectileManager::Instance()->AddBullet(info));
    ProjectileManager::Instance()->Update(0.01f);
    // The muzzle starts 1 beside the line of sight: 1 becomes 0.5, then 0.25.
    EXPECT_NEAR(First().GetPosition()->x, 0.5f, 1e-5f);
    ProjectileManager::Instance()->Update(0.01f);
    EXPECT_NEAR(First().GetPosition()->x, 0.25f, 1e-5f);
    // Converging acts sideways; along the flight the bullet and its view position advance
    // together.
    EXPECT_NEAR(First().GetPosition()->z, First().GetViewPosition().z, 1e-5f);
}

} // namespace
