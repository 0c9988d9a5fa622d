// The whole game as a player meets it, through the real menu state: the logos, a new game, each level won
// by its route, the won-mission advance to the next level's page, and after the last level the victory
// page, the credits and the main page again. The chain runs in links of one level each, each in a process
// of its own, so that they run side by side: the first from the menu, the others from a level's page as the
// advance leaves it. Each link ends once the advance has brought the next level to its start screen, where
// the next link begins.
#include "engine/MainProgram.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr int LAST_LEVEL = 10;
constexpr float LOAD_SECONDS = 60.0f;
constexpr float MENU_SECONDS = 10.0f;
// In the build folder: each level at the moment it is won, the victory page and the credits; the pictures the
// routes take on their way land there too, apart from those of the single levels' play-throughs.
const char* const PICTURES = "playthrough";

class PlaythroughTest : public testing::TestWithParam<int>
{
protected:
    static GameWW2Menu* Menu() { return dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState()); }
    static int Page() { return Menu() ? Menu()->GetPage() : -1; }

    // False when the game already ran in this process.
    bool Start() { return game.Start(); }

    // Down so many times, then Space: from the first item, which a page opens with, the item of that index; from
    // nothing selected the one before.
    void Choose(int downs)
    {
        for (int step = 0; step < downs; step++)
            game.Tap("Down");
        game.Tap("Space");
    }

    // The logos at a tenth of a second a frame, Space at the third, then the main menu's fade-in.
    void PassTheLogos()
    {
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_LOGOS);
        game.SetFrameLength(0.1);
        ASSERT_TRUE(play.RunUntil([] { return Menu()->IsWaitingForConfirmation(); }, 120.0f));
        game.Tap("Space");
        game.Frames(10);
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        game.SetFrameLength(1.0 / 60.0);
        game.Frames(40);
    }

    // The play state of the level waits at its start screen.
    void WaitForLevel(int level)
    {
        auto atStart = [level] {
            GameWW2* state = PlayDriver::Play();
            return state && state->GetLevelNumber() == level && state->IsAtStartScreen();
        };
        ASSERT_TRUE(play.RunUntil(atStart, LOAD_SECONDS)) << "level " << level;
    }

    // The level won by its route; then the advance brings the next level, or after the last one the victory
    // page and the credits follow.
    void PlayLink(int level)
    {
        ASSERT_NO_FATAL_FAILURE(WaitForLevel(level));
        ASSERT_TRUE(PlayLevel(level, play)) << "level " << level;
        EXPECT_TRUE(PlayDriver::Won()) << "level " << level;
        EXPECT_TRUE(play.WritePicture(FormatString("level%02d", level).c_str()));
        EXPECT_NE(game.Directory().ReadFile("Savegames/autosave.txt").find(FormatString("\nlevel: %d\n", level)),
                  std::string::npos)
            << "the level's autosave, level " << level;
        ASSERT_TRUE(play.WaitForMenu(MENU_SECONDS)) << "level " << level;
        if (level < LAST_LEVEL) {
            ASSERT_NO_FATAL_FAILURE(WaitForLevel(level + 1));
        } else {
            ASSERT_NO_FATAL_FAILURE(ToTheMainPageThroughTheCredits());
        }
    }

    // The victory page after the last level, then the credits from the main page.
    void ToTheMainPageThroughTheCredits()
    {
        ASSERT_TRUE(play.RunUntil([] { return Page() == GameWW2Menu::PAGE_VICTORY; }, MENU_SECONDS));
        play.Seconds(3.0f);
        EXPECT_GT(Menu()->GetScrollOffset(), 0.0f) << "the lines scroll";
        EXPECT_TRUE(play.WritePicture("victory"));
        game.Tap("Space");
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
        game.Frames(30);
        // The play states left the pointer in the middle of the screen, over an item.
        SyntheticMouseMove(game.Window(), 5, 5);
        game.Frames(1);
        Choose(4);
        ASSERT_EQ(Page(), GameWW2Menu::PAGE_CREDITS);
        play.Seconds(3.0f);
        EXPECT_TRUE(play.WritePicture("credits"));
        game.Tap("Space");
        EXPECT_EQ(Page(), GameWW2Menu::PAGE_MAIN);
    }

    // As a won mission before the level leaves the options: the menu opens at the level's page.
    static void AfterTheMissionBefore(int level)
    {
        WW2Parameters* options = WW2Parameters::Instance();
        options->firstStart = false;
        options->level = level - 1;
        options->menuResult = 1;
        options->missionWon = true;
    }

    GameHarness game{"WW2Menu", DemoCopy{1}};
    PlayDriver play{game, PICTURES};
};

} // namespace

TEST_F(PlaythroughTest, Chain)
{
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(PassTheLogos());
    // New game, the first of its three choices.
    Choose(0);
    ASSERT_EQ(Page(), GameWW2Menu::PAGE_NEW_GAME);
    Choose(0);
    PlayLink(1);
}

TEST_P(PlaythroughTest, ChainFrom)
{
    AfterTheMissionBefore(GetParam());
    ASSERT_TRUE(Start());
    PlayLink(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Links, PlaythroughTest, testing::Range(2, LAST_LEVEL + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param < 10 ? "Level0" : "Level") + std::to_string(info.param);
                         });
