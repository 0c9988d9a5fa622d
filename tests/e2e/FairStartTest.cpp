// A new player's first seconds in each level on foot, through the real play state at the default difficulty:
// one who only leaves the start screen and stands still is not shot at, and one who walks straight ahead keeps
// at least half his health, since the first fight lies beyond an approach with cover.
#include "engine/String.h"
#include "game/Player.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

namespace
{

constexpr float STAND_SECONDS = 15.0f;
constexpr float WALK_SECONDS = 10.0f;
constexpr int WALK_FRAMES = 600; // 10 s at 60 frames a second

class FairStartTest : public ::testing::TestWithParam<int>
{
protected:
    // The level started and its start screen left; false when the game already ran in this process.
    bool Begin()
    {
        if (!run.Start())
            return false;
        run.play.Begin();
        startHealth = Player::Instance()->health;
        return true;
    }

    // A picture of the view at the end, into the build folder's "levels" folder.
    void Picture(const char* what)
    {
        EXPECT_TRUE(run.play.WritePicture(FormatString("fairstart_%s%02d", what, GetParam())));
    }

    LevelRun run{GetParam(), RenderSize::Small};
    float startHealth = 0.0f;
};

TEST_P(FairStartTest, StandingStillAtTheStartCostsNoHealth)
{
    if (!Begin())
        GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    MessageRecorder recorder;
    EXPECT_EQ(startHealth, 100.0f);
    ASSERT_TRUE(run.play.Seconds(STAND_SECONDS));
    Picture("standing");
    EXPECT_EQ(Player::Instance()->health, startHealth);
    EXPECT_EQ(recorder.Count("mission failed"), 0);
}

TEST_P(FairStartTest, WalkingStraightAheadKeepsHalfTheHealth)
{
    if (!Begin())
        GTEST_SKIP() << "the game starts once per process; run each test alone, as CTest does";
    MessageRecorder recorder;
    run.play.Hold("Up", WALK_FRAMES);
    Picture("walking");
    EXPECT_GE(Player::Instance()->health, startHealth * 0.5f) << "after " << WALK_SECONDS << " s";
    EXPECT_EQ(recorder.Count("mission failed"), 0);
}

INSTANTIATE_TEST_SUITE_P(OnFootLevels, FairStartTest, ::testing::Values(2, 3, 5, 7, 8, 9, 10));

} // namespace
