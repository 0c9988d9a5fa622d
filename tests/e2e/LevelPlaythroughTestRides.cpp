// The two rides played to their wins: the tank of level 4 and the car of level 6, which also wins at the end of
// its street; and the tank ride lost.
#include "engine/WW2Parameters.h"
#include "game/Player.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Route = bool (*)(PlayDriver&);

void ExpectWinWithoutErrors(int level, Route route, const char* picture)
{
    LevelRun run(level);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(route(run.play));
    EXPECT_TRUE(PlayDriver::Won());
    // The moment of the win.
    EXPECT_TRUE(run.play.WritePicture(picture));
    EXPECT_TRUE(run.play.WaitForMenu(10.0f));
    for (const std::string& line : run.game.Directory().LogLines())
        EXPECT_EQ(line.rfind("***ERROR", 0), std::string::npos) << line;
}

} // namespace

TEST(LevelPlaythroughTest, Level04Win)
{
    ExpectWinWithoutErrors(4, PlayLevel04, "level04");
}

TEST(LevelPlaythroughTest, Level06Win)
{
    ExpectWinWithoutErrors(6, PlayLevel06, "level06");
}

TEST(LevelPlaythroughTest, Level06WinAtTheGoal)
{
    ExpectWinWithoutErrors(6, PlayLevel06ToTheGoal, "level06_goal");
}

// A rider who never fires back is lost to the Tiger before the ride reaches its goal.
TEST(LevelPlaythroughTest, Level04LossWithoutFiringBack)
{
    LevelRun run(4);
    ASSERT_TRUE(run.Start());
    run.play.Begin();
    EXPECT_TRUE(run.play.RunUntil([] { return Player::Instance()->health <= 0.0f || PlayDriver::Won(); }, 60.0f));
    EXPECT_LE(Player::Instance()->health, 0.0f);
    EXPECT_TRUE(run.play.WaitForMenu(10.0f));
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
}
