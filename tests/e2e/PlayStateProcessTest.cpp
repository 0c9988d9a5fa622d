// The real program playing a level of the demo game directory, as a subprocess.
#include "tests/e2e/GameProcess.h"

#include <gtest/gtest.h>

// The log's last line of Init starts with the timer's text.
constexpr const char* INIT_ENDED = "PERFORMANCE TIMER: komplette init zeit:";

TEST(PlayStateProcess, TermAfterTheLevelLoadedShutsDownInOrderWith123)
{
    GameDirectory directory("WW2", DemoCopy{5});
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLine(directory, "  Player Control"));
    ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    EXPECT_TRUE(ContainsInOrder(directory.LogLines(),
                                {"MainProgram::Instance()->Exit()", "RenderWare::Instance()->Exit() ok"}));
    EXPECT_EQ(directory.ReadFile("log.txt").find("***ERROR"), std::string::npos);
}

TEST(PlayStateProcess, ALevelWithoutItsWorldStartsEmptyWithOneErrorLine)
{
    GameDirectory directory("WW2", DemoCopy{12});
    GameProcess game(DUNMARROW_EXECUTABLE, directory);
    ASSERT_TRUE(WaitForLogLineStart(directory, INIT_ENDED));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 123);
    int naming = 0;
    for (const std::string& line : directory.LogLines())
        naming += line.rfind("***ERROR: ", 0) == 0 && line.find("level12\\objects\\level.bsp") != std::string::npos;
    EXPECT_EQ(naming, 1);
}
