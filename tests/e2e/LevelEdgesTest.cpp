// Every level on foot has edges: a player who runs on and on in one direction is stopped by the level's walls
// and stays on its ground, the box of its world. He runs from the start (in level 1 from where he landed) towards
// the north-east until a wall holds him, then west, south and east along the walls, with the life cheat typed
// first so that the soldiers on the way do not end the run.
#include "engine/String.h"
#include "game/CharacterPlayerControl.h"
#include "game/GameWW2.h"
#include "platform/gfx/World.h"
#include "render/RenderWare.h"
#include "render/World.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

constexpr float RUN_SECONDS = 32.0f; // 512 units at the running speed: past the edge of every level
constexpr float FAR = 2000.0f;
constexpr float LEAST_RUN = 20.0f;
constexpr float BELOW_GROUND = -20.0f;

struct Heading {
    const char* name;
    float x;
    float z;
};

const Heading HEADINGS[] = {
    {"north-east", 1.0f, 1.0f}, {"west", -1.0f, 0.0f}, {"south", 0.0f, -1.0f}, {"east", 1.0f, 0.0f}};

const gfx::BoundingBox& Ground()
{
    return RenderWare::Instance()->GetWorld()->GetRwWorld()->GetBoundingBox();
}

// The player one life cheat stronger: one key a frame, as a player types.
void TypeLifeCheat(GameHarness& game)
{
    for (const char* letter = "GUDWELK"; *letter; letter++) {
        char key[2] = {*letter, 0};
        game.Tap(key);
    }
}

// Runs each heading in turn from where the last ended; a picture of the view where each ended.
void RunToTheWalls(LevelRun& run, int level)
{
    TypeLifeCheat(run.game);
    const gfx::BoundingBox& ground = Ground();
    for (const Heading& heading : HEADINGS) {
        CharacterPlayerControl* control = PlayDriver::OnFoot();
        ASSERT_NE(control, nullptr);
        Vector3 from = *control->GetPosition();
        Vector3 away = from + Vector3(heading.x, 0.0f, heading.z) * FAR;
        run.game.KeyDown("Left Shift");
        EXPECT_FALSE(run.play.WalkTo(away, 1.0f, RUN_SECONDS)) << heading.name;
        run.game.KeyUp("Left Shift");
        ASSERT_NE(PlayDriver::OnFoot(), nullptr) << heading.name;
        Vector3 at = *PlayDriver::OnFoot()->GetPosition();
        EXPECT_GT((at - from).Length(), LEAST_RUN) << heading.name << ": ran on";
        EXPECT_GT(at.x, ground.minimum.x) << heading.name;
        EXPECT_LT(at.x, ground.maximum.x) << heading.name;
        EXPECT_GT(at.z, ground.minimum.z) << heading.name;
        EXPECT_LT(at.z, ground.maximum.z) << heading.name;
        EXPECT_GT(at.y, BELOW_GROUND) << heading.name << ": on the ground";
        EXPECT_TRUE(run.play.WritePicture(FormatString("edge%02d_%s", level, heading.name).c_str()));
    }
}

class LevelEdgesTest : public ::testing::TestWithParam<int>
{
};

TEST_P(LevelEdgesTest, RunningOnStopsAtTheEdgeOfTheGround)
{
    LevelRun run(GetParam(), RenderSize::Small);
    ASSERT_TRUE(run.Start());
    run.play.Begin();
    RunToTheWalls(run, GetParam());
}

TEST(LevelOneEdgesTest, RunningOnFromTheLandingStopsAtTheEdgeOfTheDropZone)
{
    LevelRun run(1, RenderSize::Small);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(PlayLevel01ToTheLanding(run.play));
    RunToTheWalls(run, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEdgesTest, ::testing::Values(2, 3, 5, 7, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FormatString("Level%02d", info.param).c_str());
                         });

} // namespace
