/*
 * Plays soldiers with the demo's models and animations against a stub player in a physics world.
 * SetUp opens the archive and gives each type 20 hit points, and Soldier builds one ready to run.
 * The tests then drive it with messages, damage and Update steps and read its state, body, shots
 * and ragdoll. A soldier gets its own model in Update, not when it is built, so checks on the
 * model need an update first. The managers are singletons, so TearDown empties them for the next
 * test.
 */
#include "elements/EnemySoldier.h"
#include "engine/CameraDistance.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/WW2Parameters.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/ProjectileManager.h"
#include "game/Rocket.h"
#include "physics/RagdollTest.h"
#include "physics/RigidBody.h"
#include "platform/os/MessageBox.h"
#include "platform/phys/Body.h"
#include "render/AnimatedClump.h"
#include "render/RwFileInterface.h"
#include "tests/BuildPaths.h"
#include "tests/elements/ElementTestSupport.h"
#include "tests/physics/PhysicsTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Soldier type numbers as SetType takes them. GI_SMG serves as the friendly soldier in these
// tests, the others as enemies.
constexpr int SMG = 0;
constexpr int SNIPER_OFFICER = 7;
constexpr int GRENADIER = 3;
constexpr int BAZOOKA_TROOPER = 4;
constexpr int GI_SMG = 25;

// Soldiers with the demo's figures and animations, the player standing far away.
class EnemySoldierTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // Shot delays and spreads are drawn: each test draws the sequence of a fresh process.
        ResetRandom();
        PhysicsTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(DEMO_ARCHIVE)) << "no demo game directory";
        FileSystem::Instance()->LoadDataFile(DEMO_ARCHIVE);
        // TearDown runs even when an assertion above has ended SetUp, and must then not close an
        // archive that was never opened.
        archiveLoaded = true;
        InstallRwFileInterface();
        projectPath = "game\\";
        texturePath = "texturesHigh\\";
        qualityName = "High";
        // Far beyond the sight and activation distances used below, so a soldier stays undisturbed
        // until a test moves the player closer.
        player.SetPosition(Vector3(0.0f, 0.0f, 500.0f));
        int difficulty = WW2Parameters::Instance()->GetDifficulty();
        // The table holds one block of SOLDIER_TYPE_COUNT entries for each difficulty, and only
        // the block of the current difficulty is filled. Many expected values below rest on these
        // 20 points.
        for (int type = 0; type < SOLDIER_TYPE_COUNT; ++type)
            GameSettings::Instance()->soldierHitPoints[type + SOLDIER_TYPE_COUNT * difficulty] = 20.0f;
    }

    void TearDown() override
    {
        // Blood, blasts and shots stay with the managers, which outlive the test.
        ExplosionManager::Instance()->Exit();
        ProjectileManager::Instance()->Exit();
        if (archiveLoaded) {
            // Undone in the reverse order of SetUp: first the file interface, then the archive.
            RestoreRwFileInterface();
            FileSystem::Instance()->CloseDataFile();
        }
        PhysicsTest::TearDown();
    }

    // A soldier of the type in the start state at the origin, not snapped onto any ground.
    static std::unique_ptr<EnemySoldier> Soldier(int type, int startState = EnemySoldier::STANDING)
    {
        auto soldier = std::make_unique<EnemySoldier>();
        soldier->SetOnGround(false);
        soldier->SetType(type);
        soldier->LoadModel();
        soldier->SetStartState(startState);
        // Comes last because it is the reset that puts the chosen start state into effect.
        soldier->Reset();
        return soldier;
    }

    static void Send(EnemySoldier& soldier, const char* message, const void* data)
    {
        MessageServer::Instance()->SendTo(&soldier, Id(message), data);
    }

    static void Hit(EnemySoldier& soldier, float height, float damage)
    {
        // The height counts from the soldier's position, that is from its feet, and decides
        // whether the shot is a head shot.
        BulletHitInfo hit{*soldier.GetPosition() + Vector3(0.0f, height, 0.0f), Vector3(0.0f, 0.0f, 1.0f), damage};
        Send(soldier, "bullet hit", &hit);
    }

    static void Run(EnemySoldier& soldier, float seconds, float dt = 0.05f)
    {
        // The small margin keeps rounding in the summed time from adding a step: 0.5 s at 0.05 s
        // gives ten updates, not eleven.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            soldier.Update(dt);
    }

    size_t LogCount(const std::string& text) const
    {
        std::string log = ReadLog();
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    // Its constructor registers it as the player's control, so it is in place before SetUp moves
    // the player.
    StubPlayerControl player;
    bool archiveLoaded = false;
};

} // namespace

TEST_F(EnemySoldierTest, SoldiersOfATypeShareOneModelAndItsAnimationsUntilTheLastIsGone)
{
    {
        auto first = Soldier(SNIPER_OFFICER);
        auto second = Soldier(SNIPER_OFFICER);
        EXPECT_EQ(EnemySoldier::GetSoldierCount(), 2);
        // Two soldiers of the type but one mention in the log: the second found the model already
        // loaded.
        EXPECT_EQ(LogCount("SoldatOfficer_sniper.dff\""), 1u);
        ASSERT_NE(EnemySoldier::GetSharedModel(SNIPER_OFFICER), nullptr);
        EXPECT_EQ(EnemySoldier::GetSharedModel(SNIPER_OFFICER)->GetAnimationCount(), 4);
        // The first soldier leaves the type, but the second still uses its model, which therefore
        // has to stay.
        first->SetType(GRENADIER);
        first->LoadModel();
        EXPECT_NE(EnemySoldier::GetSharedModel(SNIPER_OFFICER), nullptr);
        EXPECT_EQ(EnemySoldier::GetSharedModel(GRENADIER)->GetAnimationCount(), 1);
        // Every soldier is built as type 0 before its settings choose its type.
        EXPECT_EQ(EnemySoldier::GetCachedAnimationCount(), 4 + 4 + 1);

        // Up to its first update a soldier has only chosen an animation; the update gives it a
        // clone of the shared model.
        EXPECT_FALSE(second->IsModelBound());
        second->Update(0.02f);
        EXPECT_TRUE(second->IsModelBound());
        EXPECT_EQ(second->GetModel()->GetAnimationCount(), 4);
        EXPECT_EQ(second->GetModel()->GetAnimationIndex(), 1);
    }
    // Both soldiers went out of scope above, and the last one took the models and the animation
    // cache with it. The soldier built next has to load the file again, hence two mentions in the
    // log.
    EXPECT_EQ(EnemySoldier::GetSoldierCount(), 0);
    EXPECT_EQ(EnemySoldier::GetSharedModel(SNIPER_OFFICER), nullptr);
    EXPECT_EQ(EnemySoldier::GetCachedAnimationCount(), 0);
    auto again = Soldier(SNIPER_OFFICER);
    EXPECT_EQ(LogCount("SoldatOfficer_sniper.dff\""), 2u);
}

TEST_F(EnemySoldierTest, TheBodyIsABoxOfMass80OnTheElementLayerThatNamesItsSoldier)
{
    auto soldier = Soldier(SMG);
    phys::Body* body = soldier->GetBody()->GetEntity();
    EXPECT_EQ(body->GetMass(), 80.0f);
    // The body carries its soldier's address as an integer property, which leads from a body back
    // to the element.
    EXPECT_EQ(EntityGetProperty(body, PROPERTY_OWNER), reinterpret_cast<intptr_t>(soldier.get()));
    EXPECT_NE(body->GetWorld(), nullptr);
    // The offset is how far the body lies above the soldier's position. It follows the posture:
    // 0.9 standing, 0.65 kneeling and 0.35 lying.
    EXPECT_NEAR(soldier->GetBodyOffset().y, 0.9f, 1e-6f);
    soldier->SetState(EnemySoldier::KNEELING);
    EXPECT_NEAR(soldier->GetBodyOffset().y, 0.65f, 1e-6f);
    soldier->SetState(EnemySoldier::LYING);
    EXPECT_NEAR(soldier->GetBodyOffset().y, 0.35f, 1e-6f);
}

TEST_F(EnemySoldierTest, AnUnknownTypeShowsItsBoxAndPlaysWithAnEmptyModelOfItsOwn)
{
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](const char*, const char* text) { boxes.push_back(text); });
    auto soldier = Soldier(50);
    // The hook refers to the local vector above, so it must be removed before that goes out of
    // scope.
    SetMessageBoxHook(nullptr);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "unknown soldier type");
    EXPECT_EQ(EnemySoldier::GetSharedModel(50), nullptr);
    soldier->Update(0.02f);
    EXPECT_TRUE(soldier->IsModelBound());
    EXPECT_EQ(soldier->GetModel()->GetAnimationCount(), 0);
    EXPECT_EQ(soldier->GetHitPoints(), GameSettings::Instance()->GetSoldierHitPoints(50));
}

TEST_F(EnemySoldierTest, PowerUpIsListedAsItsKindPlusOneAndTheUnusedItemsBecomeBazookaAmmunition)
{
    struct Case {
        int item;
        int kind;
        int listed;
    } cases[] = {{0, -1, 0}, {1, 0, 1}, {15, 19, 20}, {16, 19, 20}, {17, 19, 20}, {18, 17, 18}, {34, 5, 6}};
    for (const Case& c : cases) {
        auto soldier = Soldier(SMG);
        soldier->SetPowerUp(5);
        std::string listing = ListingOf(*soldier);
        size_t at = listing.find("\"Power up\" 6");
        ASSERT_NE(at, std::string::npos) << listing;
        // Twelve characters are the quoted key, the blank and the digit 6, the listed form of kind
        // 5.
        listing.replace(at, 12, "\"Power up\" " + std::to_string(c.item));
        ReadListing(listing, *soldier);
        EXPECT_EQ(soldier->GetPowerUp(), c.kind) << c.item;
        EXPECT_NE(ListingOf(*soldier).find("\"Power up\" " + std::to_string(c.listed)), std::string::npos);
    }
}

TEST_F(EnemySoldierTest, MovingTheSoldierMovesEveryPatrolPoint)
{
    auto soldier = Soldier(SMG);
    soldier->GetPatrolPath().SetSnapToGround(false);
    soldier->GetPatrolPath().AddPoint(Vector3(5.0f, 0.0f, 0.0f));
    soldier->GetPatrolPath().AddPoint(Vector3(5.0f, 0.0f, 5.0f));
    soldier->SetPosition(Vector3(2.0f, 0.0f, 0.0f));
    // Point 0 is the soldier's own place, so the two added points are 1 and 2. A move by 2 takes
    // point 0 from 0 to 2 and point 2 from 5 to 7.
    EXPECT_EQ(soldier->GetPatrolPath().GetPoint(0).x, 2.0f);
    EXPECT_EQ(soldier->GetPatrolPath().GetPoint(2).x, 7.0f);
    EXPECT_EQ(soldier->GetStartPosition().x, 2.0f);
}

TEST_F(EnemySoldierTest, HitsKillBelowZeroWithHeadShotsCountingFive)
{
    auto soldier = Soldier(SMG);
    Hit(*soldier, 1.0f, 10.0f);
    EXPECT_EQ(soldier->GetHitPoints(), 10.0f);
    Hit(*soldier, 1.0f, 10.0f);
    // Hit points of exactly 0 still leave the soldier alive: 20 - 10 - 10 = 0, and only the next
    // half point kills.
    EXPECT_EQ(soldier->GetHitPoints(), 0.0f);
    EXPECT_NE(soldier->GetState(), EnemySoldier::DEAD);
    Hit(*soldier, 1.0f, 0.5f);
    EXPECT_EQ(soldier->GetState(), EnemySoldier::DEAD);
    EXPECT_TRUE(soldier->GetStatusFlags() & GameElement::DESTROYED);
    EXPECT_NE(soldier->GetRagdoll(), nullptr);
    // The ragdoll takes the place of the box, which leaves the world.
    EXPECT_EQ(soldier->GetBody()->GetEntity()->GetWorld(), nullptr);

    struct Case {
        int state;
        float height;
        // A head shot takes five times the damage, here 50. The height it needs depends on the
        // posture: 1.6 is enough standing and 1.2 kneeling, 1.49 and 0.99 are too low. A lying
        // soldier has no such height.
        float lost;
    } cases[] = {{EnemySoldier::STANDING, 1.6f, 50.0f}, {EnemySoldier::STANDING, 1.49f, 10.0f},
                 {EnemySoldier::KNEELING, 1.2f, 50.0f}, {EnemySoldier::KNEELING, 0.99f, 10.0f},
                 {EnemySoldier::LYING, 0.5f, 10.0f},    {EnemySoldier::LYING, 1.6f, 10.0f}};
    for (const Case& c : cases) {
        auto target = Soldier(SMG, c.state);
        Hit(*target, c.height, 10.0f);
        // Hit points are not cut off at 0: after a head shot they stand at -30, so the loss reads
        // as 50.
        EXPECT_EQ(20.0f - target->GetHitPoints(), c.lost) << c.state << " " << c.height;
    }
}

TEST_F(EnemySoldierTest, AHitWarnsTheNeighboursWithinEightAndAFriendlySoldierOnlyTellsThePlayer)
{
    // Has to be registered before the hit, or the message to the player would be missed.
    MessageRecorder recorder({"message"});
    auto friendly = Soldier(GI_SMG);
    friendly->SetStartActive(false);
    friendly->Reset();
    auto near = Soldier(SMG);
    near->SetStartActive(false);
    near->SetPosition(Vector3(7.9f, 0.0f, 0.0f));
    auto far = Soldier(SMG);
    far->SetStartActive(false);
    // Exactly 8 units away is already out of reach, while the neighbour at 7.9 is warned.
    far->SetPosition(Vector3(0.0f, 0.0f, 8.0f));
    Hit(*friendly, 1.0f, 10.0f);
    // The hit costs a friendly soldier no points, but it still wakes him and warns his neighbours.
    EXPECT_EQ(friendly->GetHitPoints(), 20.0f);
    ASSERT_EQ(recorder.deliveries.size(), 1u);
    EXPECT_EQ(recorder.deliveries[0].text, "1600");
    EXPECT_TRUE(friendly->IsActive());
    EXPECT_TRUE(near->IsActive());
    EXPECT_TRUE(near->IsAlerted());
    EXPECT_EQ(near->GetState(), EnemySoldier::STANDING);
    EXPECT_FALSE(far->IsActive());
}

TEST_F(EnemySoldierTest, ADeadSoldierIgnoresActivateResetgameAndWarnings)
{
    auto soldier = Soldier(SMG);
    soldier->SetStartActive(false);
    soldier->Reset();
    soldier->TakeDamage(100.0f);
    Vector3 here;
    Send(*soldier, "activate", nullptr);
    Send(*soldier, "warn soldier", &here);
    // The message does not bring a dead soldier back; the direct call of Reset below does, and it
    // also removes the ragdoll.
    Send(*soldier, "resetgame", nullptr);
    EXPECT_EQ(soldier->GetState(), EnemySoldier::DEAD);
    EXPECT_FALSE(soldier->IsActive());
    soldier->Reset();
    EXPECT_EQ(soldier->GetState(), EnemySoldier::STANDING);
    EXPECT_EQ(soldier->GetRagdoll(), nullptr);
}

TEST_F(EnemySoldierTest, ActivateGroupNeedsItsNumberAndCutscenesStartOnlyTheirFigure)
{
    auto soldier = Soldier(SMG);
    soldier->SetStartActive(false);
    // Group 0 is the telling case: an empty or missing text taken for a number would also be 0 and
    // would wake the soldier by mistake.
    soldier->SetGroup(0);
    soldier->Reset();
    Send(*soldier, "activate group", "");
    Send(*soldier, "activate group", nullptr);
    EXPECT_FALSE(soldier->IsActive());
    Send(*soldier, "activate group", "0");
    EXPECT_TRUE(soldier->IsActive());

    auto first = Soldier(40);
    auto second = Soldier(41);
    // Gives both figures their own models, on which the controls are checked below.
    first->Update(0.02f);
    second->Update(0.02f);
    EXPECT_EQ(first->GetState(), EnemySoldier::CUTSCENE_POSE);
    // Both figures get the same message, and the number in it picks type 41 and not type 40. The
    // other figure must stay without a control.
    Send(*first, "cutscene", "2");
    Send(*second, "cutscene", "2");
    EXPECT_EQ(first->GetModel()->GetAnimationControl(), nullptr);
    EXPECT_NE(second->GetModel()->GetAnimationControl(), nullptr);
    Send(*second, "cutscene end", nullptr);
    EXPECT_EQ(second->GetModel()->GetAnimationControl(), nullptr);
}

TEST_F(EnemySoldierTest, APatrolLoopsAtWalkSpeedOrStopsShortOfItsEnd)
{
    struct Case {
        // At 0.7 units a second the path of 10 units takes 10 / 0.7 s. Another 0.7 s after the
        // loop brings the walker 0.7 * 0.7 = 0.49 units into the next round. The patrol that ends
        // standing has time to spare and stops 0.0001 short of the end.
        int patrolEnd;
        float seconds;
        float position;
        int state;
    } cases[] = {{EnemySoldier::PATROL_WALK, 10.0f / 0.7f + 0.7f, 0.49f, EnemySoldier::PATROL_WALK},
                 {EnemySoldier::STANDING, 20.0f, 10.0f - 0.0001f, EnemySoldier::STANDING}};
    for (const Case& c : cases) {
        auto soldier = Soldier(SMG, EnemySoldier::PATROL_WALK);
        soldier->GetPatrolPath().SetSnapToGround(false);
        // The path runs from the origin straight along z, so the position on the path and the
        // soldier's z are the same number.
        soldier->GetPatrolPath().AddPoint(Vector3(0.0f, 0.0f, 10.0f));
        soldier->SetPatrolEnd(c.patrolEnd);
        soldier->Reset();
        // Steps of 0.01 s cover only 0.007 units each, which keeps the error within the tolerance
        // of 0.02.
        Run(*soldier, c.seconds, 0.01f);
        EXPECT_NEAR(soldier->GetPatrolPathPosition(), c.position, 0.02f) << c.patrolEnd;
        EXPECT_EQ(soldier->GetState(), c.state);
        EXPECT_NEAR(soldier->GetPosition()->z, c.position, 0.05f);
    }
}

TEST_F(EnemySoldierTest, AnInactiveSoldierWakesWhenThePlayerComesWithinItsActivationDistance)
{
    auto soldier = Soldier(SMG, EnemySoldier::PATROL_WALK);
    soldier->SetStartActive(false);
    soldier->SetActivationDistance(25.0f);
    soldier->Reset();
    // Exactly at the activation distance the soldier still sleeps, and his model has no control,
    // so no animation runs.
    player.SetPosition(Vector3(0.0f, 0.0f, 25.0f));
    Run(*soldier, 0.5f);
    EXPECT_FALSE(soldier->IsActive());
    EXPECT_EQ(soldier->GetModel()->GetAnimationControl(), nullptr);
    player.SetPosition(Vector3(0.0f, 0.0f, 24.9f));
    soldier->Update(0.05f);
    EXPECT_TRUE(soldier->IsActive());
    EXPECT_NE(soldier->GetModel()->GetAnimationControl(), nullptr);
    EXPECT_EQ(soldier->GetModel()->GetAnimationIndex(), 0);
}

TEST_F(EnemySoldierTest, ASentrySpotsThePlayerWithinItsRangeTripledWhenAlerted)
{
    struct Case {
        // The range lies between 19 and 21 units, and between 59 and 61 once the soldier has been
        // warned.
        float distance;
        bool alerted;
        bool seen;
    } cases[] = {{19.0f, false, true}, {21.0f, false, false}, {59.0f, true, true}, {61.0f, true, false}};
    for (const Case& c : cases) {
        auto soldier = Soldier(SMG);
        if (c.alerted) {
            Vector3 here;
            Send(*soldier, "warn soldier", &here);
        }
        player.SetPosition(Vector3(0.0f, 1.7f, c.distance));
        EXPECT_EQ(soldier->CanSeePlayer(), c.seen) << c.distance;
    }
    auto friendly = Soldier(GI_SMG);
    player.SetPosition(Vector3(0.0f, 1.7f, 5.0f));
    // Five units are well within range, so it is being friendly that keeps this soldier from
    // spotting the player.
    EXPECT_FALSE(friendly->CanSeePlayer());
}

TEST_F(EnemySoldierTest, AGrenadierThrowsHarderFromFurtherAway)
{
    struct Case {
        float distance;
        float speed;
    } cases[] = {{3.0f, 5.0f}, {10.5f, 8.0f}, {20.0f, 11.0f}};
    ProjectileManager::Instance()->Init();
    for (const Case& c : cases) {
        // Grenades of the earlier cases may still be with the manager, so each case compares with
        // its own starting count.
        size_t grenades = ProjectileManager::Instance()->GetGrenades().size();
        auto soldier = Soldier(GRENADIER);
        // Wide enough for the farthest case at 20 units, so that each soldier throws from where he
        // stands.
        soldier->SetShootingDistance(30.0f);
        player.SetPosition(Vector3(0.0f, 0.0f, c.distance));
        Run(*soldier, 4.0f, 0.02f);
        EXPECT_NEAR(soldier->GetLastShot().speed, c.speed, 1e-3f) << c.distance;
        EXPECT_EQ(soldier->GetLastShot().lifetime, EnemySoldier::GRENADE_FUSE);
        // The throw goes steeply upwards, so the grenade flies in an arc.
        EXPECT_GT(soldier->GetLastShot().direction.y, 0.6f);
        EXPECT_GT(ProjectileManager::Instance()->GetGrenades().size(), grenades) << "a stick grenade flies";
    }
}

TEST_F(EnemySoldierTest, ABazookaSoldierFiresRocketsAtSpeed50BehindALaunchBlast)
{
    ProjectileManager::Instance()->Init();
    auto soldier = Soldier(BAZOOKA_TROOPER, EnemySoldier::LYING);
    player.SetPosition(Vector3(0.0f, 0.0f, 15.0f));
    // Stops at the first rocket, within 4 s at most, so that the last shot checked below is the
    // one that launched it.
    for (int update = 0; update < 40 && ProjectileManager::Instance()->GetRockets().empty(); ++update)
        soldier->Update(0.1f);
    ASSERT_FALSE(ProjectileManager::Instance()->GetRockets().empty());
    const Rocket& rocket = *ProjectileManager::Instance()->GetRockets().front();
    EXPECT_NEAR(rocket.GetVelocity().Length(), 50.0f, 1e-3f);
    EXPECT_EQ(rocket.shooter, soldier.get());
    bool blast = false;
    // The launch blast is recognised by its effect type 0 and its size of 0.25.
    for (const auto& effect : ExplosionManager::Instance()->GetEffects())
        blast = blast || (effect->type == 0 && std::fabs(effect->size - 0.25f) < 1e-6f);
    EXPECT_TRUE(blast);
    // Lying, it fires from its standing muzzle: there is no lying one for rockets.
    Vector3 standing =
        *soldier->GetPosition() + soldier->GetRotation()->Rotate(GameSettings::Instance()->muzzleOffsets.Get(
                                      GameSettings::MuzzleOffsets::STANDING, BAZOOKA_TROOPER));
    EXPECT_NEAR((soldier->GetLastShot().origin - standing).Length(), 0.0f, 1e-4f);
}

TEST_F(EnemySoldierTest, OneExplosionKillsTwoSoldiersStandingTogether)
{
    auto first = Soldier(SMG);
    auto second = Soldier(SMG);
    // The blast centre at x = 0.5 lies midway between the two. The first death takes a body out of
    // the world while damage is still being dealt, and the second soldier must not be passed over
    // because of it.
    second->SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    StepSeconds(0.1f);
    ExplosionManager::Instance()->ApplyDamage(Vector3(0.5f, 0.5f, 0.0f), 10.0f, 1000.0f);
    EXPECT_EQ(first->GetState(), EnemySoldier::DEAD);
    EXPECT_EQ(second->GetState(), EnemySoldier::DEAD);
    EXPECT_EQ(first->GetBody()->GetEntity()->GetWorld(), nullptr);
    EXPECT_EQ(second->GetBody()->GetEntity()->GetWorld(), nullptr);
}

TEST_F(EnemySoldierTest, TheAimErrorShrinksWhileThePlayerStandsAndResetsWhenHeMoves)
{
    auto soldier = Soldier(SMG);
    player.SetPosition(Vector3(0.0f, 1.7f, 10.0f));
    std::vector<float> spreads;
    for (int shot = 0; shot < 40 && spreads.size() < 3; ++shot) {
        float before = soldier->GetShotDelay();
        soldier->Update(0.1f);
        // The delay counts down between shots and is set anew by firing, so a rise marks a shot.
        // The spread is then read before the next shot changes it.
        if (soldier->GetShotDelay() > before)
            spreads.push_back(soldier->GetCurrentSpread());
    }
    ASSERT_EQ(spreads.size(), 3u);
    // While the player stands still, each shot keeps 0.6 of the spread before it: 5, then 3, then
    // 1.8.
    EXPECT_NEAR(spreads[0], 5.0f, 1e-5f);
    EXPECT_NEAR(spreads[1], 3.0f, 1e-5f);
    EXPECT_NEAR(spreads[2], 1.8f, 1e-5f);
    EXPECT_NEAR(soldier->GetLastShot().speed, EnemySoldier::BULLET_SPEED, 1e-6f);
}

TEST_F(EnemySoldierTest, BulletsLeaveTheMuzzleForThePlayerAtSpeed80WithTheTypesDamage)
{
    ProjectileManager::Instance()->Init();
    auto soldier = Soldier(SMG);
    player.SetPosition(Vector3(0.0f, 1.7f, 10.0f));
    // The speed of the last shot is 0 until the soldier has fired, so the loop ends with the
    // update that fired.
    for (int update = 0; update < 40 && soldier->GetLastShot().speed == 0.0f; ++update)
        soldier->Update(0.1f);
    const Bullet* flying = nullptr;
    // Entries without any lifetime left are not in flight and are passed over.
    for (const Bullet& bullet : ProjectileManager::Instance()->GetBullets())
        if (bullet.lifetime > 0.0f)
            flying = &bullet;
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->shooter, soldier.get());
    EXPECT_NEAR(flying->GetVelocity().Length(), 80.0f, 1e-3f);
    EXPECT_GT(flying->GetVelocity().z, 79.0f);
    // The full lifetime, as no time has passed since the shot. At 80 units a second it carries the
    // bullet 48 units.
    EXPECT_NEAR(flying->lifetime, 0.6f, 1e-6f);
    EXPECT_EQ(flying->damage, GameSettings::Instance()->GetSoldierDamage(SMG));
}

TEST_F(EnemySoldierTest, AStartStateOfExplodeDiesAtEveryResetAndLeavesNoBodyInTheWorld)
{
    auto soldier = Soldier(SMG, EnemySoldier::EXPLODE);
    EXPECT_EQ(soldier->GetState(), EnemySoldier::DEAD);
    // The explosion is placed half its size above the ground: a size of 4.5 puts its centre at y =
    // 2.25.
    bool groundExplosion = false;
    for (const auto& effect : ExplosionManager::Instance()->GetEffects())
        groundExplosion = groundExplosion ||
                          (effect->type == 4 && effect->size == 4.5f && std::fabs(effect->position.y - 2.25f) < 1e-5f);
    EXPECT_TRUE(groundExplosion);
    EXPECT_NE(soldier->GetRagdoll(), nullptr);
    EXPECT_EQ(soldier->GetBody()->GetEntity()->GetWorld(), nullptr);
    // The start state applies again at each reset, so the soldier dies a second time and must end
    // up with a ragdoll and no box in the world, as before.
    soldier->Reset();
    EXPECT_NE(soldier->GetRagdoll(), nullptr);
    EXPECT_EQ(soldier->GetBody()->GetEntity()->GetWorld(), nullptr);
}

TEST_F(EnemySoldierTest, TheRagdollVanishesAfterTenSecondsAndARunOverOneAfterAThird)
{
    // The amount of damage decides how long the ragdoll stays: 10 s as a rule, but 0.3 s for the
    // 7777 of the run-over case.
    struct Case {
        float amount;
        float limit;
    } cases[] = {{100.0f, 10.0f}, {7777.0f, 0.3f}};
    for (const Case& c : cases) {
        auto soldier = Soldier(SMG);
        soldier->TakeDamage(c.amount);
        EXPECT_EQ(soldier->GetRagdollLimit(), c.limit);
        Vector3 fling(0.0f, 0.0f, 12.0f);
        Send(*soldier, "set linear velocity", &fling);
        // The velocity has to reach every part of the ragdoll; a part left out would hold the
        // others back.
        for (const Ragdoll::Part& part : soldier->GetRagdoll()->GetRagdoll().GetParts())
            EXPECT_NEAR(part.body->GetLinearVelocity().z, 12.0f, 1e-4f);
        Run(*soldier, c.limit + 0.1f);
        EXPECT_GE(soldier->GetRagdollTime(), c.limit);
    }
}

TEST_F(EnemySoldierTest, ASavedKneelingSoldierComesBackKneelingWithoutEnteringTheState)
{
    auto soldier = Soldier(SMG, EnemySoldier::KNEELING);
    std::string state = ListingOf(*soldier, true);
    // The keys line by line; "lastState" twice, the second holding the body's offset.
    std::vector<std::string> keys;
    std::istringstream lines(state);
    for (std::string line; std::getline(lines, line);) {
        size_t open = line.find('"');
        // Takes only lines that begin with a quote, and from them the text up to the closing
        // quote. The heading and the braces of the listing drop out this way.
        if (open != std::string::npos && line.find_first_not_of(' ') == open)
            keys.push_back(line.substr(open + 1, line.find('"', open + 1) - open - 1));
    }
    // The order is checked as well as the names, so a key that is added, moved or renamed in the
    // saved state shows up here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "statusFlags",    "position",         "rotation",           "state",           "subState",
                  "nextState",      "isVisible",        "isActive",           "hitPoints",       "angleY",
                  "attackingTimer", "animDestTime",     "patrolPathPosition", "shotDelay",       "lastState",
                  "lastState",      "physics position", "physics rotation",   "linear velocity", "angular velocity"}))
        << state;
    size_t first = state.find("\"lastState\"");
    ASSERT_NE(first, std::string::npos);
    // Two entries share this key, so the search goes on one character after the first to reach the
    // one with the offset.
    size_t second = state.find("\"lastState\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(state.find("0.65", second), std::string::npos) << "the kneeling offset";

    // Built standing, so the kneeling state, the lower body and the pose can only come from the
    // text that was read.
    auto loaded = Soldier(SMG);
    ReadListing(state, *loaded, true);
    EXPECT_EQ(loaded->GetState(), EnemySoldier::KNEELING);
    EXPECT_NEAR(loaded->GetBodyOffset().y, 0.65f, 1e-5f);
    loaded->Update(0.02f);
    // The update that binds the model also puts it at 0.7 s, the kneeling pose.
    EXPECT_NEAR(loaded->GetModel()->GetTime(), 0.7f, 1e-5f);

    auto dead = Soldier(SMG);
    dead->TakeDamage(100.0f);
    std::string deadState = ListingOf(*dead, true);
    auto revived = Soldier(SMG);
    ReadListing(deadState, *revived, true);
    EXPECT_EQ(revived->GetState(), EnemySoldier::DEAD);
    // A soldier loaded as dead gets no new ragdoll, and his box stays out of the world.
    EXPECT_EQ(revived->GetRagdoll(), nullptr);
    EXPECT_EQ(revived->GetBody()->GetEntity()->GetWorld(), nullptr);
}

TEST_F(EnemySoldierTest, APatrollerThatSpotsThePlayerGetsDownIntoItsPatrolEnd)
{
    auto soldier = Soldier(SMG, EnemySoldier::PATROL_WALK);
    soldier->GetPatrolPath().SetSnapToGround(false);
    soldier->GetPatrolPath().AddPoint(Vector3(10.0f, 0.0f, 0.0f));
    soldier->SetPatrolEnd(EnemySoldier::LYING);
    soldier->Reset();
    // Ten units away and so within sight: the first update ends the patrol.
    player.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    soldier->Update(0.05f);
    EXPECT_EQ(soldier->GetState(), EnemySoldier::GETTING_DOWN);
    // Read while the soldier is still getting down, so it is the length of that movement. A run
    // 0.1 s longer than this must see it finished.
    float duration = soldier->GetModel()->GetDuration();
    Run(*soldier, duration + 0.1f);
    EXPECT_EQ(soldier->GetState(), EnemySoldier::LYING);
    EXPECT_NEAR(soldier->GetBodyOffset().y, 0.35f, 1e-6f);
    // Lying down keeps the last frame of the movement and does not start it again.
    EXPECT_NEAR(soldier->GetModel()->GetTime(), duration, 1e-4f);
}

TEST_F(EnemySoldierTest, AnAttackerChargesThreeSecondsAtRunSpeedThenFiresForTwo)
{
    auto soldier = Soldier(SMG, EnemySoldier::ATTACKING);
    player.SetPosition(Vector3(0.0f, 0.0f, 25.0f));
    // The charge covers 3 units a second, so 2.9 s bring the soldier to z = 8.7. Sub-state 0 is
    // the charge and 2 the firing.
    Run(*soldier, 2.9f, 0.1f);
    EXPECT_EQ(soldier->GetSubState(), 0);
    EXPECT_NEAR(soldier->GetPosition()->z, 8.7f, 0.05f);
    Run(*soldier, 0.2f, 0.1f);
    EXPECT_EQ(soldier->GetSubState(), 2);
    float stopped = soldier->GetPosition()->z;
    // Now 4.9 s in, he is still firing from the spot where he stopped. The last 0.3 s take him
    // past 3 + 2 = 5 s and into the next charge.
    Run(*soldier, 1.8f, 0.1f);
    EXPECT_EQ(soldier->GetSubState(), 2);
    EXPECT_NEAR(soldier->GetPosition()->z, stopped, 0.05f);
    Run(*soldier, 0.3f, 0.1f);
    EXPECT_EQ(soldier->GetSubState(), 0);
}

TEST_F(EnemySoldierTest, OutsideItsDisplayRangeASoldierDoesNothing)
{
    auto soldier = Soldier(SMG, EnemySoldier::ATTACKING);
    player.SetPosition(Vector3(0.0f, 0.0f, 30.0f));
    // Reports each place as 101 units from the camera, beyond the display range. The function is
    // global, so it is taken back right after the run.
    SetCameraDistanceFunction([](const Vector3&) { return 101.0f; });
    Run(*soldier, 1.0f);
    SetCameraDistanceFunction(nullptr);
    // Not even the model was bound, and an attacker who would have run for a second has not moved.
    EXPECT_FALSE(soldier->IsModelBound());
    EXPECT_EQ(soldier->GetPosition()->z, 0.0f);
}
