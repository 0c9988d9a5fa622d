// Esc in a level that the configuration started, without the menu before it: the real menu opens on its
// pause page, and the menu and the pause page ask the loop for paced frames while play does not; closing the
// window on the pause page shuts down cleanly.
#include "engine/CAmbrelApp.h"
#include "engine/MainProgram.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "platform/os/SyntheticInput.h"
#include "tests/e2e/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class PausePlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!game.Start())
            GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    }

    GameHarness game{"WW2", DemoCopy{5}};
};

} // namespace

TEST_F(PausePlayTest, EscGoesStraightToThePausePageAndOnlyTheMenuPacesItsFrames)
{
    ASSERT_NE(GameWW2::Current(), nullptr);
    game.Tap("Space");
    EXPECT_EQ(theApp.IdlePeriod(), 0.0) << "play runs as fast as the display lets it";
    game.Tap("Escape");
    game.Frames(2);
    auto* menu = dynamic_cast<GameWW2Menu*>(MainProgram::Instance()->GetCurrentState());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPage(), GameWW2Menu::PAGE_MAIN) << "no logos before the pause page";
    EXPECT_DOUBLE_EQ(theApp.IdlePeriod(), 1.0 / 30.0);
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
