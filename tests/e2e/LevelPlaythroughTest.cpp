// Each level played through the real play state from its start screen to its win, and level 1 lost, by a
// player at the keys and the mouse. A picture of each win goes into the build folder's "levels" folder.
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/WW2Level1.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr float MENU_WITHIN = 10.0f; // seconds: the end timer runs 4

void ExpectNoErrorLine(const GameHarness& game)
{
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.rfind("***ERROR", 0), std::string::npos) << line;
}

void PlayToTheWin(int level)
{
    LevelRun run(level);
    if (!run.Start())
        GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    ASSERT_TRUE(PlayLevel(level, run.play));
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
    EXPECT_TRUE(run.play.WritePicture(FormatString("level%02d", level).c_str()));
    EXPECT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    ExpectNoErrorLine(run.game);
}

} // namespace

TEST(LevelPlaythroughTest, Level01Win)
{
    PlayToTheWin(1);
}

TEST(LevelPlaythroughTest, Level02Win)
{
    PlayToTheWin(2);
}

TEST(LevelPlaythroughTest, Level05Win)
{
    PlayToTheWin(5);
}

TEST(LevelPlaythroughTest, Level08Win)
{
    PlayToTheWin(8);
}

TEST(LevelPlaythroughTest, Level09Win)
{
    PlayToTheWin(9);
}

TEST(LevelPlaythroughTest, Level10Win)
{
    PlayToTheWin(10);
}

TEST(LevelPlaythroughTest, Level01LossInTheCabin)
{
    LevelRun run(1);
    if (!run.Start())
        GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    MessageRecorder recorder;
    run.play.Begin();
    auto* level = dynamic_cast<WW2Level1*>(PlayDriver::Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(run.play.RunUntil([&recorder] { return recorder.Count("mission failed") > 0; }, 55.0f));
    EXPECT_GE(level->GetTime(), 50.0f);
    EXPECT_TRUE(level->IsInAirplane());
    EXPECT_TRUE(ContainsInOrder(recorder.heard, {"message 101", "message 103", "message 104", "mission failed"}));
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
    EXPECT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    ExpectNoErrorLine(run.game);
}
