// Level 5 played with its soldiers, power-ups and trigger areas: the sentry spots the player, falls as a
// ragdoll and leaves its kit, the friend shows his text once, savegames keep the dead dead, the goal wins.
#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"
#include "engine/AsciiSerializer.h"
#include "engine/Cast.h"
#include "engine/FileSystem.h"
#include "engine/MessageServer.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/BulletHitInfo.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "game/WW2Level.h"
#include "physics/Raycaster.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Material.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/PlayTest.h"

#include <memory>

namespace
{

// Every test here begins with the level running, since SetUp goes past the opening key press. The
// helpers fetch elements, the player and the play state anew at each call, because a quickload or
// the goal can replace what an earlier pointer led to.
class SoldierPlayTest : public PlayTest
{
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base returns from the base's own function alone, so it
        // has to be asked about here. Otherwise the key press below would go to a game that may
        // not have started.
        PlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        game.Tap("Space");
        game.Frames(2);
    }

    template <class Element> static Element* Find(const char* name)
    {
        // The element's path is its name behind the prefix. dynamic_cast turns both a missing
        // element and one of another type into null, so a test asserts the result once and then
        // knows both that it exists and what it is.
        return dynamic_cast<Element*>(Cast::Instance()->Find((String("Game Elements|") + name).c_str()));
    }

    static int Id(const char* name) { return MessageServer::Instance()->GetMessageId(name); }

    // The SPAWNED flag keeps the power-ups that lack it out of the exact counts the tests expect.
    // The pointers belong to the play state: fetch the list again after a load.
    static std::vector<PowerUp*> Drops()
    {
        std::vector<PowerUp*> drops;
        for (GameElement* element : Play()->GetElements())
            if (auto* powerUp = dynamic_cast<PowerUp*>(element))
                if (powerUp->GetStatusFlags() & GameElement::SPAWNED)
                    drops.push_back(powerUp);
        return drops;
    }

    static void Picture(const char* file)
    {
        // The unique_ptr frees the captured image even when an assertion leaves early. An ASSERT
        // here ends this helper, not the test that called it. What the picture shows is not
        // compared; it is left in the build folder to be looked at.
        std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(gfx::WritePng(*image, (std::string(BUILD_DIRECTORY) + "/" + file).c_str()));
    }

    // The player's shots at the soldier's chest, through the bullet pool, until it falls.
    void ShootDown(EnemySoldier& soldier)
    {
        // Fifty shots of damage 10 are the limit, so a soldier who is never hit cannot hang the
        // test. Running out reports nothing here: callers check the DEAD state themselves.
        for (int shot = 0; shot < 50 && soldier.GetState() != EnemySoldier::DEAD; ++shot) {
            ProjectileInfo info;
            info.muzzlePosition = *Player::Instance()->GetPosition();
            // The soldier's position is at his feet, hence the 1.2 upward. The aim is taken anew
            // for every shot, so it follows a soldier who moves.
            info.muzzleDirection = *soldier.GetPosition() + Vector3(0.0f, 1.2f, 0.0f) - info.muzzlePosition;
            info.muzzleDirection.Normalize();
            // At 80 a second for one second a bullet reaches 80 m. The six frames between shots
            // are 0.1 s at 60 frames a second, or 8 m of flight, so at longer range several
            // bullets are in the air together.
            info.speed = 80.0f;
            info.lifetime = 1.0f;
            info.damage = 10.0f;
            info.shooter = Player::Instance()->GetControl();
            ProjectileManager::Instance()->AddBullet(info);
            game.Frames(6);
        }
    }

    // Takes the point under the player's feet; the control's position is at his eyes, 1.7 higher.
    // Passing an eye position would lift him by another 1.7.
    static void PlacePlayer(const Vector3& at)
    {
        PlayerControl* control = Player::Instance()->GetControl();
        control->SetPosition(at + Vector3(0.0f, 1.7f, 0.0f));
    }

    // The start lies beyond the sentry's reach: on the ground a few steps short of him, on the way from the start.
    void StepIntoTheSentrysReach()
    {
        Vector3 sentry = *Find<EnemySoldier>("sentry")->GetPosition();
        Vector3 toward = sentry - *Player::Instance()->GetPosition();
        // Without the height the direction is level, so the step back from the sentry is 12 m
        // along the ground even when the start lies higher or lower than he does.
        toward.y = 0.0f;
        toward.Normalize();
        Vector3 at = sentry - toward * IN_REACH;
        Vector3 above = at + Vector3(0.0f, 50.0f, 0.0f);
        // The ray runs 100 m straight down, from 50 above the point to 50 below it, and the
        // fraction is how far along it the world was met. With ground 3 m under the point the
        // fraction is 0.53, and above.y - 53 is that ground.
        float fraction = Raycaster::Instance()->IntersectRenderWorld(above, at - Vector3(0.0f, 50.0f, 0.0f));
        PlacePlayer(Vector3(at.x, above.y - 100.0f * fraction, at.z));
        game.Frames(2);
    }

    static constexpr float IN_REACH = 12.0f;
};

} // namespace

TEST_F(SoldierPlayTest, EveryElementOfTheLevelIsRegisteredCreatedAndInTheAutosave)
{
    // The log already holds the registration and the creation of the elements, and the autosave is
    // already written, so this test plays no further frames.
    std::vector<std::string> lines = game.Directory().LogLines();
    EXPECT_TRUE(ContainsInOrder(
        lines, {"Registered Game Elements", "  BackgroundAnimation", "  EnemySoldier", "  PowerUp", "  TargetArea"}));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("could not create"), std::string::npos) << line;
        EXPECT_EQ(line.find("unknown soldier type"), std::string::npos) << line;
        EXPECT_EQ(line.find("anim is NULL"), std::string::npos) << line;
    }
    std::string autosave = game.Directory().ReadFile("Savegames/autosave.txt");
    // Counts the section headings. Searching on from one character past the last match keeps the
    // same heading from being found again.
    size_t soldiers = 0;
    for (size_t at = autosave.find("[EnemySoldier]"); at != std::string::npos;
         at = autosave.find("[EnemySoldier]", at + 1))
        ++soldiers;
    EXPECT_EQ(soldiers, 6u);
}

TEST_F(SoldierPlayTest, TheSentrySpotsThePlayerAndHitsHimWithinTenSeconds)
{
    EnemySoldier* sentry = Find<EnemySoldier>("sentry");
    ASSERT_NE(sentry, nullptr);
    StepIntoTheSentrysReach();
    int frames = 0;
    // Ends with the first loss of health, so the sub-state below is read right after the hit. The
    // 600 frames are the ten seconds at 60 frames a second.
    while (Player::Instance()->health >= 100.0f && frames < 600) {
        game.Frames(1);
        ++frames;
    }
    EXPECT_EQ(sentry->GetSubState(), 2) << "firing";
    EXPECT_LT(Player::Instance()->health, 100.0f) << "hit within 10 s";
    game.Frames(30);
    Picture("soldier_aim.png");
}

TEST_F(SoldierPlayTest, AQuicksaveSixSecondsInHoldsTheWoundedPlayerAndTheSentryFiring)
{
    StepIntoTheSentrysReach();
    // Sixty frames of 0.1 s make the six seconds.
    game.SetFrameLength(0.1);
    game.Frames(60);
    SaveByKey(game, "F7");
    game.Frames(1);
    std::string save = game.Directory().ReadFile("Savegames/quicksave.txt");
    size_t hitpoints = save.find("\"hitpoints\" ");
    ASSERT_NE(hitpoints, std::string::npos);
    // The 12 is the length of the searched text with its quotes and the space, so the number
    // starts there, and stof stops where it ends. The first match in the file is taken, so the
    // player's entry must come before any other of that name.
    EXPECT_LT(std::stof(save.substr(hitpoints + 12)), 100.0f);
    // The sentry is the first soldier the level lists.
    size_t subState = save.find("\"subState\" ", save.find("[EnemySoldier]"));
    // Also catches a save without any soldier: the inner search then gives npos, and a search
    // starting there finds nothing.
    ASSERT_NE(subState, std::string::npos);
    EXPECT_EQ(std::stoi(save.substr(subState + 11)), 2);
}

TEST_F(SoldierPlayTest, StandingUntilDeadLosesTheMission)
{
    StepIntoTheSentrysReach();
    // 3000 frames of 0.05 s give the sentry 150 s of game time.
    game.SetFrameLength(0.05);
    int frames = 0;
    while (Player::Instance()->health > 0.0f && frames < 3000) {
        game.Frames(1);
        ++frames;
    }
    ASSERT_LE(Player::Instance()->health, 0.0f);
    // The play state needs a frame after the health is gone to notice it and end the mission.
    game.Frames(1);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
    EXPECT_EQ(Play()->GetStatusText(), TextManager::Instance()->GetText(100, 0));
}

TEST_F(SoldierPlayTest, TheShotSentryFallsAsARagdollAndItsKitHealsTheWoundedPlayer)
{
    EnemySoldier* sentry = Find<EnemySoldier>("sentry");
    ASSERT_NE(sentry, nullptr);
    game.Frames(30);
    // Taken while he still stands, as the height the kit is measured against.
    Vector3 feet = *sentry->GetPosition();
    ShootDown(*sentry);
    EXPECT_EQ(sentry->GetState(), EnemySoldier::DEAD);
    ASSERT_NE(sentry->GetRagdoll(), nullptr);
    std::vector<PowerUp*> drops = Drops();
    // Fatal, because the lines below index the first drop.
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->GetType(), 17);
    EXPECT_NEAR(drops[0]->GetPosition()->y, feet.y + 0.7f, 1e-4f);
    game.Frames(40);
    Picture("soldier_ragdoll.png");

    // The player cannot stand on the kit while the fallen body lies there: it leaves the world 10 s later.
    game.SetFrameLength(0.1);
    // 100 frames of 0.1 s are the ten seconds.
    game.Frames(100);
    EXPECT_GE(sentry->GetRagdollTime(), sentry->GetRagdollLimit());
    // Lowered after the wait, so nothing that happened during it counts; reaching 100 then takes a
    // gain of at least 20.
    Player::Instance()->health = 80.0f;
    // The kit floats 0.7 above the ground, and PlacePlayer wants the ground.
    PlacePlayer(*drops[0]->GetPosition() - Vector3(0.0f, 0.7f, 0.0f));
    game.Frames(5);
    EXPECT_FALSE(drops[0]->IsActive());
    EXPECT_EQ(Player::Instance()->health, 100.0f);
}

TEST_F(SoldierPlayTest, AQuickloadKeepsTheDeadDeadAndEachDropSingle)
{
    EnemySoldier* sentry = Find<EnemySoldier>("sentry");
    ASSERT_NE(sentry, nullptr);
    // A soldier that explodes at every reset: loading resets it without a second drop. He carries an MP40.
    auto* bomber = dynamic_cast<EnemySoldier*>(Play()->CreateElement("EnemySoldier", nullptr, false));
    ASSERT_NE(bomber, nullptr);
    // The kind is set first because the next calls already blow him up: he is dead, with his drop
    // made, before any frame is played. Set later, it would come too late for that drop.
    bomber->SetPowerUp(9);
    bomber->SetStartState(EnemySoldier::EXPLODE);
    bomber->SetPosition(sentry->GetStartPosition() + Vector3(0.0f, 0.0f, 30.0f));
    ASSERT_EQ(bomber->GetState(), EnemySoldier::DEAD);
    ShootDown(*sentry);
    ASSERT_EQ(sentry->GetState(), EnemySoldier::DEAD);
    // One drop from the sentry and one from the bomber, the state the load has to bring back.
    ASSERT_EQ(Drops().size(), 2u);
    game.Tap("F7");
    game.Frames(5);
    game.Tap("F8");
    game.Frames(5);
    // Looked up by name again, as is the list of drops below, so that the checks see what the load
    // left and not what was there before it.
    sentry = Find<EnemySoldier>("sentry");
    ASSERT_NE(sentry, nullptr);
    EXPECT_EQ(sentry->GetState(), EnemySoldier::DEAD);
    // The dead come back without a body: the state is restored, the ragdoll is not.
    EXPECT_EQ(sentry->GetRagdoll(), nullptr);
    EXPECT_EQ(bomber->GetState(), EnemySoldier::DEAD);
    EXPECT_EQ(bomber->GetRagdoll(), nullptr);
    std::vector<PowerUp*> drops = Drops();
    ASSERT_EQ(drops.size(), 2u);
    // Two drops could also be one soldier's kit twice with the other's lost; different kinds rule
    // that out.
    EXPECT_NE(drops[0]->GetType(), drops[1]->GetType());
    // The drops the load replaced were taken out of play without a search of the world for them.
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.find("***WARNING"), std::string::npos) << line;
    // The dropped gun's metal reflects in a frame of its own, as the gun in the hand does.
    for (PowerUp* drop : drops) {
        const std::vector<gfx::Material*>& mapped = drop->GetEnvironmentFrames().GetMaterials();
        // Compares two truths: the gun, kind 9, must have mapped materials, and the other drop
        // must have none.
        EXPECT_EQ(!mapped.empty(), drop->GetType() == 9) << "kind " << drop->GetType();
        for (gfx::Material* material : mapped)
            EXPECT_NE(material->GetEnvironmentFrame(), nullptr);
    }
}

TEST_F(SoldierPlayTest, ReadingTheSettingsOfASoldierThatExplodesDropsOneKit)
{
    auto* bomber = dynamic_cast<EnemySoldier*>(Play()->CreateElement("EnemySoldier", nullptr, false));
    ASSERT_NE(bomber, nullptr);
    bomber->SetPowerUp(28);
    bomber->SetStartState(EnemySoldier::EXPLODE);
    bomber->SetPosition(*Player::Instance()->GetPosition() + Vector3(0.0f, 0.0f, 40.0f));
    ASSERT_EQ(Drops().size(), 1u);
    File* file = FileSystem::Instance()->OpenWriteText("bomber.txt");
    {
        // The block destroys the serializer before the file is closed, so whatever its destructor
        // does still finds the file open. The reader below is scoped for the same reason.
        AsciiSerializer writer(file, true);
        bomber->Serialize(&writer, "bomber");
    }
    FileSystem::Instance()->Close(file);
    file = FileSystem::Instance()->OpenReadText("bomber.txt");
    {
        AsciiSerializer reader(file, false);
        bomber->Serialize(&reader, "bomber");
    }
    FileSystem::Instance()->Close(file);
    // The first drop stays and reading adds one. A reset for every setting read would add more.
    EXPECT_EQ(Drops().size(), 2u) << "one more, from the reset that ends the listing";
}

TEST_F(SoldierPlayTest, OneGrenadeKillsTwoSoldiersAndBothLeaveTheirKits)
{
    Vector3 place = *Player::Instance()->GetPosition() + Vector3(0.0f, -1.7f, 12.0f);
    EnemySoldier* soldiers[2];
    for (int i = 0; i < 2; ++i) {
        soldiers[i] = dynamic_cast<EnemySoldier*>(Play()->CreateElement("EnemySoldier", nullptr, false));
        ASSERT_NE(soldiers[i], nullptr);
        soldiers[i]->SetPowerUp(18);
        // The two stand at -0.5 and +0.5, so the grenade at the middle is equally far from both.
        soldiers[i]->SetPosition(place + Vector3(i * 1.0f - 0.5f, 0.0f, 0.0f));
    }
    game.Frames(2);
    GrenadeInfo grenade;
    grenade.position = place + Vector3(0.0f, 0.3f, 0.0f);
    // With no speed it stays between them, and the fuse of 0.1 s runs out well within the 30
    // frames below.
    grenade.speed = 0.0f;
    grenade.fuse = 0.1f;
    grenade.kind = 1;
    grenade.damage = 2000.0f;
    ProjectileManager::Instance()->AddGrenade(grenade);
    game.Frames(30);
    EXPECT_EQ(soldiers[0]->GetState(), EnemySoldier::DEAD);
    EXPECT_EQ(soldiers[1]->GetState(), EnemySoldier::DEAD);
    size_t bigKits = 0;
    // Counts this kind alone, so a drop of another kind would not hide a missing kit.
    for (PowerUp* drop : Drops())
        bigKits += drop->GetType() == 18;
    EXPECT_EQ(bigKits, 2u);
}

TEST_F(SoldierPlayTest, AHitOnTheFriendShowsItsTextOnce)
{
    EnemySoldier* gi = Find<EnemySoldier>("gi");
    ASSERT_NE(gi, nullptr);
    float hitPoints = gi->GetHitPoints();
    String watchYourFire = TextManager::Instance()->GetText(1600, 0);
    for (int shot = 0; shot < 3; ++shot) {
        // The hit is sent as a message, without a bullet, so it cannot miss. Three hits of 10
        // would cost 30 hit points if the friend could be hurt.
        BulletHitInfo hit{*gi->GetPosition() + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), 10.0f};
        MessageServer::Instance()->SendTo(gi, Id("bullet hit"), &hit);
        game.Frames(2);
        EXPECT_EQ(Play()->GetStatusText(), shot == 0 ? watchYourFire : String("")) << shot;
        // Cleared after each shot; otherwise the first text, still showing, would look like a
        // second one.
        Play()->SetStatusText("", 0.0f);
    }
    EXPECT_EQ(gi->GetHitPoints(), hitPoints);
    EXPECT_TRUE(Play()->friendlyFire);
}

TEST_F(SoldierPlayTest, ReachingTheGoalWinsAndTheMenuFollowsFourSecondsLater)
{
    TargetArea* goal = Find<TargetArea>("waypoint_3");
    ASSERT_NE(goal, nullptr);
    // The count is static, so it outlives the play state that is about to be replaced.
    int menus = StandInMenu::inits;
    PlacePlayer(*goal->GetPosition());
    game.Frames(2);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
    EXPECT_FALSE(goal->GetStatusFlags() & GameElement::ENABLED) << "the goal switched itself off";
    game.SetFrameLength(0.1);
    // 38 frames of 0.1 s are 3.8 s, just short of the four; the five after them bring it to 4.3 s,
    // just past.
    game.Frames(38);
    EXPECT_EQ(StandInMenu::inits, menus);
    game.Frames(5);
    EXPECT_EQ(StandInMenu::inits, menus + 1);
    // A new play state, at its start screen: the heap may give it the old one's address.
    ASSERT_NE(Play(), nullptr);
    EXPECT_TRUE(Play()->IsAtStartScreen());
    EXPECT_EQ(Play()->GetPlayTime(), 0.0f);
}

namespace
{

// Level 7 keeps the player on its roofs out of the areas on the ground below.
class LevelSevenAreaTest : public PlayTest
{
protected:
    LevelSevenAreaTest() : PlayTest("WW2", 7) {}
};

} // namespace

TEST_F(LevelSevenAreaTest, APlayerAboveFourIsOutsideAnAreaBelowThree)
{
    game.Tap("Space");
    game.Frames(2);
    auto* area = dynamic_cast<TargetArea*>(Play()->CreateElement("TargetArea", nullptr, false));
    ASSERT_NE(area, nullptr);
    // Keeps the area at the 2.9 set next, just under the height of three that the rule is about.
    area->SetSnapToGround(false);
    area->SetPosition(Vector3(0.0f, 2.9f, 0.0f));
    struct Case {
        float height;
        // 4.0 still counts as inside, so the limit itself belongs to the area; -20 shows that
        // nothing limits it downward.
        bool inside;
    } cases[] = {{4.1f, false}, {4.0f, true}, {-20.0f, true}};
    for (const Case& c : cases) {
        Player::Instance()->GetControl()->SetPosition(Vector3(0.0f, c.height, 0.0f));
        // The area is updated directly, without a game frame, so the player cannot fall from the
        // height under test before it is judged.
        area->Update(0.02f);
        EXPECT_EQ(area->IsPlayerInside(), c.inside) << c.height;
    }
}
