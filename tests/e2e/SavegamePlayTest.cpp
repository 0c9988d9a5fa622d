// Quicksave and quickload on level 5 as a player does them: F7 and F8 during play.
#include "engine/MessageServer.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "tests/e2e/PlayTest.h"
#include "tests/engine/HugeFile.h"

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <unistd.h>

namespace
{

class SavegamePlayTest : public PlayTest
{
protected:
    SavegamePlayTest() : PlayTest("WW2", 5, RenderSize::Small) {}

    static void NextWaypoint(const char* number)
    {
        MessageServer* server = MessageServer::Instance();
        server->Send(MessageServer::BROADCAST, server->GetMessageId("next waypoint"), number);
    }

    std::string ReadQuicksave() const { return game.Directory().ReadFile("Savegames/quicksave.txt"); }
    void WriteQuicksave(const std::string& text) const
    {
        std::ofstream(game.Directory().Path() / "Savegames" / "quicksave.txt", std::ios::binary) << text;
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : game.Directory().LogLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The quicksave's block of its first soldier, made a spawned one, from its separator on.
    std::string SpawnedSoldierBlock() const
    {
        std::string text = ReadQuicksave();
        size_t start = text.find("OBJECT START\nclass type: \"class EnemySoldier\"");
        size_t end = text.find("# ---", start);
        EXPECT_NE(start, std::string::npos);
        EXPECT_NE(end, std::string::npos);
        return "# " + std::string(48, '-') + "\nDYNAMIC " + text.substr(start, end - start);
    }

    static bool Shows(const char* message)
    {
        for (const HudWW2::Message& shown : Play()->GetHud()->GetMessages())
            if (shown.text == message)
                return true;
        return false;
    }
};

} // namespace

TEST_F(SavegamePlayTest, QuickloadGoesBackToTheQuicksave)
{
    game.Tap("Space");
    NextWaypoint("2");
    SaveByKey(game, "F7");
    ASSERT_TRUE(Shows("quick save"));
    NextWaypoint("3");
    game.Tap("F8");
    EXPECT_EQ(Play()->waypoint, 2);
    EXPECT_TRUE(Shows("quick load"));
}

namespace
{

// What stands in the quicksave's place when F8 is pressed, made from a good quicksave.
struct RefusedQuicksave {
    const char* name;
    void (*spoil)(const std::filesystem::path& quicksave);
};

void ReplaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    std::ofstream(path, std::ios::binary) << text.replace(at, from.size(), to);
}

const RefusedQuicksave REFUSED_QUICKSAVES[] = {
    {"OfAnotherLevel", [](const std::filesystem::path& path) { ReplaceInFile(path, "level: 5", "level: 3"); }},
    {"WithAnotherLevelsLogic",
     [](const std::filesystem::path& path) { ReplaceInFile(path, "\"class WW2Level5\"", "\"class WW2Level3\""); }},
    {"Damaged", [](const std::filesystem::path& path) { ReplaceInFile(path, "\"LevelLogic\"", "LevelLogic"); }},
    {"Oversized", [](const std::filesystem::path& path) { WriteHugeFile(path, "# ---\n", TwoGiB); }},
    {"Missing", [](const std::filesystem::path& path) { std::filesystem::remove(path); }},
};

class RefusedQuickloadTest : public SavegamePlayTest, public testing::WithParamInterface<RefusedQuicksave>
{
};

} // namespace

// F8 that loads nothing says so on the screen, and the player stays where he stands.
TEST_P(RefusedQuickloadTest, SaysTheLoadFailedAndChangesNothing)
{
    game.Tap("Space");
    NextWaypoint("2");
    SaveByKey(game, "F7");
    ASSERT_NO_FATAL_FAILURE(GetParam().spoil(game.Directory().Path() / "Savegames" / "quicksave.txt"));
    NextWaypoint("3");
    game.Tap("F8");
    EXPECT_EQ(Play()->waypoint, 3);
    EXPECT_TRUE(Shows("load failed"));
    EXPECT_FALSE(Shows("quick load"));
}

INSTANTIATE_TEST_SUITE_P(Quicksave, RefusedQuickloadTest, testing::ValuesIn(REFUSED_QUICKSAVES),
                         [](const testing::TestParamInfo<RefusedQuicksave>& info) { return info.param.name; });

// A won mission's ending goes on to the next mission: F8 loads nothing into it and says so.
TEST_F(SavegamePlayTest, QuickloadInTheEndingOfAWonMissionIsRefused)
{
    game.Tap("Space");
    NextWaypoint("2");
    SaveByKey(game, "F7");
    NextWaypoint("3");
    Type("plumbet");
    ASSERT_GT(Play()->GetEndTimer(), 3.0f);
    game.Tap("F8");
    EXPECT_EQ(Play()->waypoint, 3);
    EXPECT_TRUE(Shows("load failed"));
    EXPECT_FALSE(Shows("quick load"));
    EXPECT_TRUE(Logged("quickload refused: the mission is won"));
    EXPECT_GT(Play()->GetEndTimer(), 2.5f) << "the ending runs on";
}

TEST_F(SavegamePlayTest, ALevelStartedWithAChosenSavegameResumesIt)
{
    game.Tap("Space");
    NextWaypoint("7");
    SaveByKey(game, "F7");
    // The state left goes on at waypoint 3: only the savegame brings back 7. The heap may give the new
    // state the old one's address, so the address tells nothing.
    Play()->waypoint = 3;
    std::filesystem::remove(game.Directory().Path() / "Savegames" / "autosave.txt");

    // The menu's load: the savegame chosen, the level left, the next play state reads it in its start.
    WW2Parameters* options = WW2Parameters::Instance();
    options->savegameToLoad = "Savegames\\quicksave.txt";
    StandInMenu::presetResult = 3;
    game.Tap("Escape");
    game.Frames(20);
    ASSERT_NE(Play(), nullptr);
    EXPECT_TRUE(Play()->IsInitialised());
    EXPECT_EQ(Play()->waypoint, 7);
    EXPECT_TRUE(options->savegameToLoad.empty());
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / "Savegames" / "autosave.txt"));
}

TEST_F(SavegamePlayTest, AQuicksaveWithANonFinitePlayerPositionLoadsTheRestAndPlayGoesOn)
{
    game.Tap("Space");
    NextWaypoint("2");
    SaveByKey(game, "F7");
    std::string text = ReadQuicksave();
    std::smatch position;
    ASSERT_TRUE(std::regex_search(text, position, std::regex("\"position\" [^\n]*")));
    WriteQuicksave(text.replace(position.position(), position.length(), "\"position\" nan nan nan"));
    NextWaypoint("3");
    game.Tap("F8");
    game.Frames(30);
    EXPECT_EQ(Play()->waypoint, 2);
    EXPECT_TRUE(Shows("quick load"));
    EXPECT_TRUE(Logged("***WARNING: Savegames\\quicksave.txt: \"position\" is not a finite number (nan nan nan)"));
    const Vector3* at = Player::Instance()->GetPosition();
    EXPECT_TRUE(std::isfinite(at->x) && std::isfinite(at->y) && std::isfinite(at->z));
}

TEST_F(SavegamePlayTest, AnUnknownClassInAQuicksaveIsSkippedWithoutABox)
{
    game.Tap("Space");
    SaveByKey(game, "F7");
    std::string soldier = SpawnedSoldierBlock();
    std::string unknown = std::regex_replace(soldier, std::regex("class EnemySoldier"), "class NoSuchThing");
    WriteQuicksave(ReadQuicksave() + unknown + soldier);
    size_t before = Play()->GetElements().size();
    game.Tap("F8");
    EXPECT_TRUE(Shows("quick load"));
    EXPECT_EQ(Play()->GetElements().size(), before + 1);
    EXPECT_TRUE(Logged("is of the unknown class <NoSuchThing>: skipped"));
    EXPECT_FALSE(Logged("Factory: could not create"));
}

// A close asked for while a long load runs (here a SIGTERM, as another process sends it) stops the load, and the
// game then shuts down as it does for any close.
TEST_F(SavegamePlayTest, ACloseDuringALongLoadStopsItAndTheGameQuits)
{
    game.Tap("Space");
    SaveByKey(game, "F7");
    std::string soldier = SpawnedSoldierBlock();
    std::string text = ReadQuicksave();
    for (int i = 0; i < 2000; i++)
        text += soldier;
    WriteQuicksave(text);
    size_t before = Play()->GetElements().size();

    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    // The key's action: the load runs before the loop could see the close.
    ASSERT_TRUE(Play()->LoadGame("Savegames\\quicksave.txt"));
    EXPECT_LT(Play()->GetElements().size(), before + 100);
    EXPECT_TRUE(Logged("the game is closing, the load stops at block"));
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
}
