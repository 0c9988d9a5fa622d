// The game from its menu as a player meets it, with keys and mouse only: a level lost in the fire and taken up
// again from the load page, a quicksave and its quickload in mid-level, and the real program quitting from the
// menu with every file it wrote whole.
#include "elements/EnemySoldier.h"
#include "elements/Fire.h"
#include "engine/Cast.h"
#include "engine/FileUtil.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "game/SavegameSlot.h"
#include "tests/BuildPaths.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{

using MenuMoves::Menu;
using MenuMoves::Page;

constexpr int LEVEL = 5;
constexpr const char* SENTRY = "Game Elements|sentry";

// What a savegame brings back, as the screen shows it.
struct Standing {
    Vector3 position;
    float health = 0.0f;
    int weapon = -1;
    int ammo = -1;
    int clips = -1;
    std::set<std::string> soldiersAlive; // by name: a loaded level has soldiers of its own
};

std::string NameOf(const Object* object)
{
    Cast* cast = Cast::Instance();
    for (int member = 0; member < cast->GetMemberCount(); member++)
        if (cast->GetMember(member)->GetObject() == object)
            return cast->GetMember(member)->GetName();
    return "";
}

Standing Now()
{
    Standing now;
    CharacterPlayerControl* control = PlayDriver::OnFoot();
    if (!control)
        return now;
    now.position = *control->GetPosition();
    now.health = Player::Instance()->health;
    now.weapon = control->GetActiveWeapon();
    if (PlayerWeapon* weapon = control->GetWeaponAt(now.weapon)) {
        now.ammo = weapon->GetAmmo();
        now.clips = weapon->GetClips();
    }
    for (GameElement* element : PlayDriver::Play()->GetElements()) {
        auto* soldier = dynamic_cast<EnemySoldier*>(element);
        if (soldier && soldier->GetState() != EnemySoldier::DEAD)
            now.soldiersAlive.insert(NameOf(soldier));
    }
    return now;
}

void ExpectStandingAsSaved(const Standing& saved)
{
    Standing now = Now();
    EXPECT_NEAR(now.position.x, saved.position.x, 0.05f);
    EXPECT_NEAR(now.position.y, saved.position.y, 0.2f);
    EXPECT_NEAR(now.position.z, saved.position.z, 0.05f);
    EXPECT_FLOAT_EQ(now.health, saved.health);
    EXPECT_EQ(now.weapon, saved.weapon);
    EXPECT_EQ(now.ammo, saved.ammo);
    EXPECT_EQ(now.clips, saved.clips);
    EXPECT_EQ(now.soldiersAlive, saved.soldiersAlive);
}

// Level 5 started from the real menu, on a copy of the demo game directory, with a player at its keys.
struct MenuLevel {
    // From the logos through the quick start into the level, its start screen left.
    void Enter()
    {
        ASSERT_TRUE(MenuMoves::PassTheLogos(game));
        ASSERT_TRUE(MenuMoves::StartMission(game, LEVEL));
        play.Begin();
    }

    // The pause menu's save into the first numbered slot: the save item opens once the slot is chosen.
    void SaveIntoTheFirstSlot()
    {
        game.Tap("Escape");
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        MenuMoves::PointerAway(game);
        MenuMoves::Choose(game, 3);
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_SAVE);
        MenuMoves::Choose(game, 2);
        ASSERT_EQ(Menu()->GetChosenIndex(), 2);
        game.Tap("Up");
        game.Tap("Up");
        game.Tap("Space");
        game.Frames(5);
        ASSERT_NE(PlayDriver::Play(), nullptr);
    }

    GameHarness game{"WW2Menu", DemoCopy{1, RenderSize::Small}};
    PlayDriver play{game};
};

} // namespace

TEST(PlaythroughLossTest, ALevelLostInTheFireResumesWhereItsSavegameStood)
{
    MenuLevel run;
    ASSERT_TRUE(run.game.Start());
    ASSERT_NO_FATAL_FAILURE(run.Enter());
    // Looked for as the game looks for it.
    ASSERT_TRUE(FileUtil::FileExists((run.game.Directory().Path() / "Savegames" / "autosave.txt").c_str()));
    Fire* fire = dynamic_cast<Fire*>(Cast::Instance()->Find("Game Elements|Fire_1"));
    ASSERT_NE(fire, nullptr);
    Vector3 flames = *fire->GetPosition();
    ASSERT_TRUE(run.play.WalkTo(flames, 6.0f, 30.0f));
    run.play.Seconds(0.5f);
    Standing saved = Now();
    ASSERT_NO_FATAL_FAILURE(run.SaveIntoTheFirstSlot());

    // Into the flames until the health is gone: the mission fails and the menu opens on its main page.
    ASSERT_TRUE(run.play.WalkTo(flames, 0.3f, 20.0f));
    ASSERT_TRUE(run.play.RunUntil([] { return Player::Instance()->health <= 0.0f; }, 30.0f));
    ASSERT_TRUE(run.play.WaitForMenu(10.0f));
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    ASSERT_TRUE(MenuMoves::FramesUntil(
        run.game, [] { return Page() == GameWW2Menu::PAGE_MAIN; }, 60));
    EXPECT_EQ(Menu()->GetItems()[0].text, TextManager::Instance()->GetText(1700, 0));

    // The load page lists the autosave and the saved game; the saved game, the last one written, is chosen.
    MenuMoves::PointerAway(run.game);
    MenuMoves::Choose(run.game, 2);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOAD);
    ASSERT_EQ(Menu()->GetItems().size(), 4u);
    EXPECT_EQ(Menu()->GetItems()[2].text, "Autosave");
    MenuMoves::Choose(run.game, 3);
    ASSERT_EQ(Menu()->GetChosenIndex(), 3);
    run.game.Tap("Up");
    run.game.Tap("Up");
    run.game.Tap("Up");
    run.game.Tap("Space");
    ASSERT_TRUE(MenuMoves::FramesUntil(
        run.game, [] { return PlayDriver::Play() && PlayDriver::Play()->IsInitialised(); }, 600));
    EXPECT_EQ(PlayDriver::Play()->GetLevelNumber(), LEVEL);
    ExpectStandingAsSaved(saved);
    run.play.Begin();
    EXPECT_TRUE(run.play.Seconds(1.0f));
    EXPECT_GT(Player::Instance()->health, 0.0f);
}

TEST(PlaythroughLossTest, AQuickloadBringsBackTheQuicksavedStanding)
{
    MenuLevel run;
    ASSERT_TRUE(run.game.Start());
    ASSERT_NO_FATAL_FAILURE(run.Enter());
    run.play.TakeWeapon("3");
    run.play.Hold("Up", 60);
    run.play.Seconds(0.5f); // at rest
    run.game.Tap("F7");
    Standing saved = Now();
    ASSERT_GT(saved.ammo, 0);
    EnemySoldier* sentry = dynamic_cast<EnemySoldier*>(Cast::Instance()->Find(SENTRY));
    ASSERT_NE(sentry, nullptr);
    ASSERT_TRUE(saved.soldiersAlive.count(SENTRY));

    // A walk toward the sentry, shots and the sentry killed.
    ASSERT_TRUE(run.play.WalkTo(*sentry->GetPosition(), 10.0f, 20.0f));
    ASSERT_TRUE(run.play.FireAt([sentry] { return *sentry->GetPosition() + Vector3(0.0f, 1.2f, 0.0f); },
                                [sentry] { return sentry->GetState() == EnemySoldier::DEAD; }, 30.0f));
    Standing changed = Now();
    EXPECT_NE(changed.ammo, saved.ammo);
    EXPECT_FALSE(changed.soldiersAlive.count(SENTRY));

    run.game.Tap("F8");
    run.game.Frames(2);
    ExpectStandingAsSaved(saved);
}

namespace
{

struct EndingCase {
    const char* name;
    bool quicksaved;
    bool won; // by the cheat word; else lost in the fire
    bool playsOn;
};

class QuickloadEndingTest : public testing::TestWithParam<EndingCase>
{
protected:
    GameHarness game{"WW2", DemoCopy{LEVEL, RenderSize::Small}};
    PlayDriver play{game};
};

} // namespace

// F8 while the mission's ending runs: a quickload that loads takes back a lost mission's ending and play goes
// on from the savegame; one that loads nothing, and any quickload in a won mission's ending, leave the ending
// to close the level.
TEST_P(QuickloadEndingTest, OnlyAQuickloadThatLoadsTakesBackALostEnding)
{
    ASSERT_TRUE(game.Start());
    play.Begin();
    play.Seconds(1.0f); // at rest
    if (GetParam().quicksaved)
        game.Tap("F7");
    Standing saved = Now();
    if (GetParam().won) {
        for (const char* key : {"P", "L", "U", "M", "B", "E", "T"})
            game.Tap(key);
    } else {
        Fire* fire = dynamic_cast<Fire*>(Cast::Instance()->Find("Game Elements|Fire_1"));
        ASSERT_NE(fire, nullptr);
        ASSERT_TRUE(play.WalkTo(*fire->GetPosition(), 0.3f, 30.0f));
        ASSERT_TRUE(play.RunUntil([] { return Player::Instance()->health <= 0.0f; }, 30.0f));
    }
    GameWW2* ending = PlayDriver::Play();
    ASSERT_TRUE(play.RunUntil([ending] { return ending->GetEndTimer() > 0.0f; }, 2.0f));
    if (!GetParam().won) {
        EXPECT_EQ(ending->GetStatusText(), TextManager::Instance()->GetText(100, 0)) << "the failure is told";
    }
    play.Seconds(1.0f);

    game.Tap("F8");
    if (!GetParam().playsOn) {
        EXPECT_TRUE(play.WaitForMenu(6.0f));
        return;
    }
    ASSERT_TRUE(play.Seconds(6.0f));
    ASSERT_EQ(PlayDriver::Play(), ending) << "the level did not end";
    EXPECT_LE(ending->GetEndTimer(), 0.0f);
    EXPECT_EQ(ending->GetFadeMode(), 0);
    EXPECT_TRUE(ending->GetStatusText().empty());
    ExpectStandingAsSaved(saved);
}

INSTANTIATE_TEST_SUITE_P(PlaythroughLossTest, QuickloadEndingTest,
                         testing::Values(EndingCase{"Lost", true, false, true},
                                         EndingCase{"LostWithoutQuicksave", false, false, false},
                                         EndingCase{"Won", true, true, false}),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

TEST(PlaythroughLossTest, TheProgramQuitFromTheMenuEndsWith123AndItsFilesReadBack)
{
    GameDirectory directory("WW2", DemoCopy{LEVEL, RenderSize::Small});
    const std::filesystem::path& path = directory.Path();
    // First the level straight from start-up, which writes its autosave; then the menu. Each run ends as the
    // window's close ends it.
    const struct {
        const char* project;
        const char* startedLine;
    } runs[] = {
        {"WW2", "PERFORMANCE TIMER: komplette init zeit: "},
        {"WW2Menu", "Create Font: game\\misc\\High\\fonts\\text.bmp"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.project);
        std::ofstream(path / "data" / "config.txt")
            << "Project " << run.project << "\r\nProjectPath game\\\r\nlevel " << LEVEL << "\r\nfastLoading 0\r\n";
        GameProcess program(DUNMARROW_EXECUTABLE, directory);
        ASSERT_TRUE(WaitForLogLineStart(directory, run.startedLine));
        program.Signal(SIGTERM);
        ASSERT_EQ(program.Wait(), 123);
        for (const std::string& line : directory.LogLines())
            EXPECT_EQ(line.find("***ERROR"), std::string::npos) << line;
    }

    // The options read back into the same file; the autosave names its level and play time.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
    WW2Parameters options;
    options.Load("options.txt");
    ASSERT_TRUE(options.Save("options-again.txt"));
    SavegameSlot autosave;
    autosave.Scan(SavegameSlot::AUTOSAVE);
    std::filesystem::current_path(previous);
    EXPECT_EQ(directory.ReadFile("options-again.txt"), directory.ReadFile("options.txt"));
    EXPECT_TRUE(autosave.exists);
    EXPECT_EQ(autosave.level, LEVEL);
    EXPECT_EQ(autosave.info.compare(0, 9, "Savegame "), 0) << autosave.info;
}
