// Levels 3 and 7 played by their scripts from the start screen to their wins, with the weapons the menu grants
// each level: the lake to the end of its third cutscene, the town stage by stage into its goal.
#include "engine/Debug.h"
#include "engine/WW2Parameters.h"
#include "game/InitGameLevel.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

namespace
{

constexpr float MENU_SECONDS = 8.0f;

void ExpectWon(int level, bool (*route)(PlayDriver&))
{
    WW2Parameters::Instance()->level = level;
    InitGameLevel();
    int errors = Debug::Instance()->GetErrorCount();
    LevelRun run(level);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(route(run.play));
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
    EXPECT_TRUE(run.play.WaitForMenu(MENU_SECONDS));
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), errors);
    for (const std::string& line : run.game.Directory().LogLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

} // namespace

TEST(LevelPlaythroughTest, Level03Win)
{
    ExpectWon(3, PlayLevel03);
}

TEST(LevelPlaythroughTest, Level07Win)
{
    ExpectWon(7, PlayLevel07);
}
