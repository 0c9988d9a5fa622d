// Quicksave and quickload on level 5 as a player does them: F7 and F8 during play.
#include "engine/MessageServer.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "tests/e2e/PlayTest.h"

#include <filesystem>
#include <fstream>
#include <string>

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
    game.Tap("F7");
    ASSERT_TRUE(Shows("quick save"));
    NextWaypoint("3");
    game.Tap("F8");
    EXPECT_EQ(Play()->waypoint, 2);
    EXPECT_TRUE(Shows("quick load"));
}

TEST_F(SavegamePlayTest, AQuicksaveOfAnotherLevelChangesNothing)
{
    game.Tap("Space");
    NextWaypoint("2");
    game.Tap("F7");
    std::string path = (game.Directory().Path() / "Savegames" / "quicksave.txt").string();
    std::string text = game.Directory().ReadFile("Savegames/quicksave.txt");
    size_t at = text.find("level: 5");
    ASSERT_NE(at, std::string::npos);
    std::ofstream(path, std::ios::binary) << text.replace(at, 8, "level: 3");
    NextWaypoint("3");
    game.Tap("F8");
    EXPECT_EQ(Play()->waypoint, 3);
    EXPECT_FALSE(Shows("quick load"));
}

TEST_F(SavegamePlayTest, ALevelStartedWithAChosenSavegameResumesIt)
{
    game.Tap("Space");
    NextWaypoint("7");
    game.Tap("F7");
    GameWW2* first = Play();
    std::filesystem::remove(game.Directory().Path() / "Savegames" / "autosave.txt");

    // The menu's load: the savegame chosen, the level left, the next play state reads it in its start.
    WW2Parameters* options = WW2Parameters::Instance();
    options->savegameToLoad = "Savegames\\quicksave.txt";
    StandInMenu::presetResult = 3;
    game.Tap("Escape");
    game.Frames(20);
    ASSERT_NE(Play(), first);
    EXPECT_TRUE(Play()->IsInitialised());
    EXPECT_EQ(Play()->waypoint, 7);
    EXPECT_TRUE(options->savegameToLoad.empty());
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / "Savegames" / "autosave.txt"));
}
