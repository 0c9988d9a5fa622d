// Esc in a level that the configuration started, without the menu before it: the real menu opens on its
// pause page, and the menu and the pause page ask the loop for fewer frames than play; closing the
// window on the pause page shuts down cleanly.
#include "engine/CAmbrelApp.h"
#include "engine/MainProgram.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/Player.h"
#include "game/PlayerWeapon.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

constexpr int MP40 = 6;

// A little more than the second without input after which the menu rests, on the harness's manual clock, whose
// counts are nanoseconds.
void LeaveTheGameAlone()
{
    AdvanceManualClock(1'100'000'000);
}

class PausePlayTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }

    // The rounds in the clip of the weapon in hand, -1 off foot.
    static int RoundsInHand()
    {
        auto* control = dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
        return control ? control->GetWeaponAt(control->GetActiveWeapon())->GetAmmo() : -1;
    }

    // The pause page's item chosen with a click, then play goes on for half a second.
    void ClickOnItem(int item)
    {
        ASSERT_TRUE(MenuMoves::PointAt(game, item));
        MenuMoves::Click(game);
        game.Frames(30);
    }

    // Load game, the second slot listed (savegame01) and Load, each with a click; the button is still down
    // when the level starts. Then the start screen's Space.
    void LoadByClicks()
    {
        ASSERT_NO_FATAL_FAILURE(ClickOnItem(1));
        ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_LOAD);
        ASSERT_NO_FATAL_FAILURE(ClickOnItem(3));
        GameWW2* before = GameWW2::Current();
        ASSERT_TRUE(MenuMoves::PointAt(game, 0));
        MenuMoves::Click(game);
        ASSERT_TRUE(MenuMoves::FramesUntil(
            game, [before] { return GameWW2::Current() && GameWW2::Current() != before; }, 300));
        game.Tap("Space");
        game.Frames(30);
    }

    GameHarness game{"WW2", DemoCopy{5}};
};

} // namespace

TEST_F(PausePlayTest, EscGoesStraightToThePausePageWhichPacesItsFramesSlowerThanPlay)
{
    ASSERT_NE(GameWW2::Current(), nullptr);
    game.Tap("Space");
    EXPECT_EQ(GetDisplayRefreshRate(), 60) << "the headless display has no rate of its own";
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 60.0) << "play runs at the display's rate";
    game.Tap("Escape");
    game.Frames(2);
    auto* menu = dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPage(), GameWW2Menu::PAGE_MAIN) << "no logos before the pause page";
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0) << "while the player acts";
    LeaveTheGameAlone();
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 8.0) << "once nothing came from the player for a second";
    game.Tap("Down");
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0) << "a key wakes it";
}

// The start screen waits for the player as the menu does, and its Space starts play in the frame it is seen.
TEST_F(PausePlayTest, TheStartScreenPacesItsFramesAsTheMenuDoes)
{
    ASSERT_TRUE(GameWW2::Current()->IsAtStartScreen());
    LeaveTheGameAlone();
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 8.0) << "once nothing came from the player for a second";
    game.Tap("Down");
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0) << "a key wakes it";
    game.KeyDown("Space");
    game.Frames(1);
    EXPECT_FALSE(GameWW2::Current()->IsAtStartScreen());
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 60.0) << "play runs at the display's rate";
    game.KeyUp("Space");
}

// The game stands still behind the start screen: a click made there fires no round, a move does not turn the
// view, and the button held through its Space fires only once pressed again.
TEST_F(PausePlayTest, ClicksAndMovesOnTheStartScreenNeitherFireNorTurn)
{
    game.Frames(2);
    auto* control = dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(control, nullptr);
    int rounds = RoundsInHand();
    ASSERT_GT(rounds, 1);
    float heading = control->GetHeading();

    MenuMoves::Click(game);
    SyntheticMouseMove(game.Window(), 50, 50);
    game.Frames(5);
    SyntheticMouseMove(game.Window(), 300, 200);
    game.Frames(5);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(5);
    game.Tap("Space");
    game.Frames(10);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);
    game.Frames(30);
    ASSERT_FALSE(GameWW2::Current()->IsAtStartScreen());
    EXPECT_EQ(RoundsInHand(), rounds);
    EXPECT_FLOAT_EQ(control->GetHeading(), heading);

    MenuMoves::Click(game);
    game.Frames(5);
    EXPECT_EQ(RoundsInHand(), rounds - 1) << "a click in play fires";
}

// The pause menu took the player's view; the level's unload must not take it a second time.
TEST_F(PausePlayTest, TheCloseButtonOnThePausePageShutsDownWithoutAWarning)
{
    game.Tap("Space");
    game.Tap("Escape");
    game.Frames(2);
    ASSERT_NE(dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState()), nullptr);
    SyntheticCloseRequest(game.Window());
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.find("***WARNING"), std::string::npos) << line;
}

// The button that chose resume, save or load is still down when play goes on: it fires only once pressed again.
TEST_F(PausePlayTest, TheClickThatResumesSavesOrLoadsFiresNoRound)
{
    game.Tap("Space");
    // The MP40 fires while the button is held.
    game.Tap("3");
    game.Frames(30);
    auto* control = dynamic_cast<CharacterPlayerControl*>(Player::Instance()->GetControl());
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->GetActiveWeapon(), MP40);
    int rounds = RoundsInHand();
    ASSERT_GT(rounds, 2);

    game.Tap("Escape");
    ASSERT_NO_FATAL_FAILURE(ClickOnItem(0));
    ASSERT_FALSE(GameWW2::Current()->IsPaused());
    EXPECT_EQ(RoundsInHand(), rounds) << "resume";

    game.Tap("Escape");
    ASSERT_NO_FATAL_FAILURE(ClickOnItem(2));
    ASSERT_EQ(MenuMoves::Page(), GameWW2Menu::PAGE_SAVE);
    ASSERT_NO_FATAL_FAILURE(ClickOnItem(2));
    ASSERT_NO_FATAL_FAILURE(ClickOnItem(0));
    ASSERT_FALSE(GameWW2::Current()->IsPaused());
    EXPECT_TRUE(std::filesystem::exists(game.Directory().Path() / "Savegames" / "savegame01.txt"));
    EXPECT_EQ(RoundsInHand(), rounds) << "save";

    // Released once, the button fires again.
    MenuMoves::Click(game);
    EXPECT_LT(RoundsInHand(), rounds);

    // The savegame loaded by a click, from the pause menu and from the main menu: its level starts with the
    // rounds it was saved with.
    game.Tap("Escape");
    ASSERT_NO_FATAL_FAILURE(LoadByClicks());
    EXPECT_EQ(RoundsInHand(), rounds) << "load from the pause menu";
    game.Tap("Escape");
    ASSERT_NO_FATAL_FAILURE(ClickOnItem(4));
    ASSERT_TRUE(MenuMoves::FramesUntil(
        game, [] { return MenuMoves::Page() == GameWW2Menu::PAGE_MAIN && !GameWW2::Current(); }, 300));
    ASSERT_NO_FATAL_FAILURE(LoadByClicks());
    EXPECT_EQ(RoundsInHand(), rounds) << "load from the main menu";
}

// Up held through the start screen's Space: the player walks only once it is pressed again.
TEST_F(PausePlayTest, AKeyHeldWhenTheLevelStartsActsOnlyOncePressedAgain)
{
    game.Frames(10);
    game.KeyDown("Up");
    game.Frames(5);
    game.Tap("Space");
    game.Frames(60);
    Vector3 start = *Player::Instance()->GetPosition();
    game.Frames(60);
    EXPECT_LT((*Player::Instance()->GetPosition() - start).Length(), 0.05f);

    game.KeyUp("Up");
    game.Frames(2);
    game.KeyDown("Up");
    game.Frames(60);
    game.KeyUp("Up");
    EXPECT_GT((*Player::Instance()->GetPosition() - start).Length(), 1.0f);
}
