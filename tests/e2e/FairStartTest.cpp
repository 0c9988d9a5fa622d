// A new player's first seconds in each level on foot, in the tank and in the car, through the real play state at
// the default difficulty: one who only leaves the start screen and stands still (or rides without touching the
// gun) is not shot at, and one who walks or drives straight ahead keeps at least half his health, since the
// first fight lies beyond an approach with cover and the tank's Tiger waits for the ride to come to it. Within
// the first seconds a line of the text table tells the goal, and the compass points at the first waypoint.
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "render/Camera.h"
#include "render/RenderWare.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

constexpr float STAND_SECONDS = 15.0f;
constexpr float WALK_SECONDS = 10.0f;
constexpr int WALK_FRAMES = 600; // 10 s at 60 frames a second
constexpr int BRIEFING_FRAMES = 120;
constexpr float HIDDEN_COMPASS = -500.0f;

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The status line's backdrop lies on the screen, clear of the HUD's health panel with its count above it and of
// the ammunition panel.
void ExpectStatusLineClearOfTheHud()
{
    GameWW2* play = PlayDriver::Play();
    ASSERT_FALSE(play->GetStatusText().empty());
    Camera* camera = RenderWare::Instance()->GetCamera();
    float w = camera->GetWidth();
    float h = camera->GetHeight();
    // The health panel's size in 800 x 600 units by the HUD's type: on foot, tank, car.
    const float healthSizes[][2] = {{71.0f, 70.0f}, {118.0f, 59.0f}, {118.0f, 57.0f}};
    const float* size = healthSizes[play->GetHud()->GetType() - 1];
    Rect health(0.025f * w, (580.0f - size[1]) * h / 600.0f - 0.05f * h, size[0] * w / 800.0f,
                size[1] * h / 600.0f + 0.05f * h);
    Rect ammo(0.9075f * w, 0.87666667f * h - 0.05f * h, 0.0875f * w, 0.086666666f * h + 0.05f * h);
    Rect line = play->GetStatusLineRect();
    EXPECT_GE(line.x, 0.0f);
    EXPECT_GE(line.y, 0.0f);
    EXPECT_LE(line.x + line.width, w);
    EXPECT_LE(line.y + line.height, h);
    EXPECT_FALSE(Overlap(line, health)) << play->GetStatusText();
    EXPECT_FALSE(Overlap(line, ammo)) << play->GetStatusText();
}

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
    ASSERT_TRUE(Begin());
    MessageRecorder recorder;
    EXPECT_EQ(startHealth, 100.0f);
    ASSERT_TRUE(run.play.Seconds(STAND_SECONDS));
    Picture("standing");
    EXPECT_EQ(Player::Instance()->health, startHealth);
    EXPECT_EQ(recorder.Count("mission failed"), 0);
}

TEST_P(FairStartTest, TheGoalIsToldAndTheCompassPointsAtTheFirstWaypoint)
{
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(run.play.Frames(BRIEFING_FRAMES));
    EXPECT_FALSE(PlayDriver::Play()->GetStatusText().empty()) << "a line tells the goal";
    ExpectStatusLineClearOfTheHud();
    EXPECT_EQ(PlayDriver::Play()->waypoint, 1);
    ASSERT_NE(Cast::Instance()->Find("Game Elements|waypoint_1"), nullptr);
    EXPECT_GT(PlayDriver::Play()->GetHud()->compassAngle, HIDDEN_COMPASS);
}

TEST_P(FairStartTest, WalkingStraightAheadKeepsHalfTheHealth)
{
    ASSERT_TRUE(Begin());
    MessageRecorder recorder;
    run.play.Hold("Up", WALK_FRAMES);
    Picture("walking");
    EXPECT_GE(Player::Instance()->health, startHealth * 0.5f) << "after " << WALK_SECONDS << " s";
    EXPECT_EQ(recorder.Count("mission failed"), 0);
}

// Up walks ahead on foot and drives the car ahead; the tank rides by itself.
INSTANTIATE_TEST_SUITE_P(Levels, FairStartTest, ::testing::Values(2, 3, 4, 5, 6, 7, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FormatString("Level%02d", info.param).c_str());
                         });

// Level 3 begins in a cutscene, whose lines stand at the bottom between the HUD's panels, at the sizes a player
// chooses.
class CutsceneLineTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        WW2Parameters options;
        options.videoMode = GetParam();
        ASSERT_TRUE(options.Save((run.game.Directory().Path() / "options.txt").c_str()));
        ASSERT_TRUE(run.Start());
        run.game.RenderLevelsSmall(false);
        run.play.Begin();
    }

    LevelRun run{3};
};

TEST_P(CutsceneLineTest, TheGoalLineKeepsClearOfTheHud)
{
    ASSERT_TRUE(run.play.Frames(BRIEFING_FRAMES));
    ASSERT_TRUE(PlayDriver::Play()->IsCutsceneRunning());
    EXPECT_EQ(RenderWare::Instance()->GetCamera()->GetWidth(), float(VIDEO_MODE_SIZES[GetParam()].width));
    ExpectStatusLineClearOfTheHud();
    EXPECT_TRUE(run.play.WritePicture(FormatString("cutscene_line_%d", GetParam())));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CutsceneLineTest, ::testing::Values(1, 2), [](const ::testing::TestParamInfo<int>& info) {
        return std::string(
            FormatString("%dx%d", VIDEO_MODE_SIZES[info.param].width, VIDEO_MODE_SIZES[info.param].height).c_str());
    });

} // namespace
