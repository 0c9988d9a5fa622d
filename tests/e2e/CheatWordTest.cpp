// A typed cheat word counts once: the word that wins a mission from the menu's mission list does not win the next
// mission too, which the menu goes on to by itself.
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "tests/e2e/MenuMoves.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

constexpr float QUIET_SECONDS = 6.0f;
constexpr int HOLD_FRAMES = 18;

class CheatWordTest : public testing::TestWithParam<int>
{
protected:
    // One key a frame, as a player types.
    void Type(const char* word)
    {
        for (const char* letter = word; *letter; letter++) {
            char key[2] = {char(toupper(*letter)), 0};
            game.Tap(key);
        }
    }

    GameHarness game{"WW2Menu", DemoCopy{1}};
};

} // namespace

TEST_P(CheatWordTest, TheWordThatWonAMissionLeavesTheNextOneToBePlayed)
{
    int level = GetParam();
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(MenuMoves::PassTheLogos(game));
    ASSERT_TRUE(MenuMoves::StartMission(game, level));
    game.Tap("Space");
    Type("plumbet");
    PlayDriver play(game);
    ASSERT_TRUE(play.RunUntil(PlayDriver::Won, 2.0f)) << "the word wins the mission";
    ASSERT_TRUE(MenuMoves::WaitForTheStartScreen(game, level + 1)) << "the menu goes on to the next mission";
    GameWW2* next = GameWW2::Current();
    // Held as a player holds a key: the start screen goes at its press, and play runs before its release.
    play.Hold("Space", HOLD_FRAMES);
    ASSERT_TRUE(play.Seconds(QUIET_SECONDS));
    ASSERT_EQ(GameWW2::Current(), next) << "still in the mission";
    EXPECT_LE(next->GetEndTimer(), 0.0f) << "no ending begun";
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
}

INSTANTIATE_TEST_SUITE_P(Missions, CheatWordTest, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Level0" + std::to_string(info.param); });
