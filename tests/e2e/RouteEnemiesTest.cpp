// The moorland farm of level 2, the outpost of level 8, the hamlet of level 9 and the town of level 10 played by
// their routes: the goal opens only once the middle of the street is reached, and awake soldiers on the way fall
// to the player before he gets there, the squad that holds the goal fought pair by pair from as far as it sees
// him, which leaves him 40 health; a player whose aim wanders wins level 9 all the same. A player who only walks
// where the compass points and never fires loses each of the four levels: the squad brings him down before he
// gets to the goal.
#include "elements/EnemySoldier.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/e2e/routes/RouteSteps.h"
#include "tests/support/GameDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int LEAST_SOLDIERS = 3;
constexpr float WALK_SECONDS = 60.0f;
constexpr float LEG_SECONDS = 1.0f;
constexpr float WAYPOINT_WITHIN = 2.0f;
constexpr float MENU_WITHIN = 10.0f;
constexpr float FOUGHT_HEALTH = 40.0f;

class RouteEnemiesTest : public ::testing::TestWithParam<int>
{
protected:
    // The level's enemies that are awake when it begins.
    static std::vector<EnemySoldier*> AwakeEnemies()
    {
        std::vector<EnemySoldier*> awake;
        for (GameElement* element : PlayDriver::Play()->GetElements())
            if (auto* soldier = dynamic_cast<EnemySoldier*>(element))
                if (!soldier->IsFriendly() && soldier->IsActive())
                    awake.push_back(soldier);
        return awake;
    }
};

TEST_P(RouteEnemiesTest, TheGoalLiesAtTheEndOfAWayPastThreeAwakeSoldiers)
{
    LevelRun run(GetParam(), RenderSize::Small);
    ASSERT_TRUE(run.Start());
    std::vector<EnemySoldier*> awake = AwakeEnemies();
    EXPECT_GE(int(awake.size()), LEAST_SOLDIERS);
    MessageRecorder recorder;
    ASSERT_TRUE(PlayLevel(GetParam(), run.play));
    int fallen = 0;
    for (EnemySoldier* soldier : awake)
        fallen += soldier->GetState() == EnemySoldier::DEAD ? 1 : 0;
    EXPECT_GE(fallen, LEAST_SOLDIERS) << "met on the way";
    EXPECT_GE(Player::Instance()->health, FOUGHT_HEALTH) << "the squad fought from as far as it sees";
    EXPECT_TRUE(ContainsInOrder(recorder.heard, {"activate group 1", "mission completed "}))
        << "the goal (its text empty) opens at the middle of the street";
}

INSTANTIATE_TEST_SUITE_P(Levels, RouteEnemiesTest, ::testing::Values(2, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FormatString("Level%02d", info.param).c_str());
                         });

// With the med-kit before the last pair.
TEST(UnsteadyRouteTest, AnAimThatWandersWinsLevel09PairByPair)
{
    LevelRun run(9, RenderSize::Small);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(PlayLevel09Unsteadily(run.play)) << "health " << Player::Instance()->health;
    EXPECT_TRUE(run.play.WritePicture("unsteady09"));
}

// Walks where the compass points, leg by leg, without a shot, until the level is won or the player falls.
bool WalkTheRouteWithoutFighting(PlayDriver& play)
{
    for (float spent = 0.0f; spent < WALK_SECONDS; spent += LEG_SECONDS) {
        if (PlayDriver::Won() || Player::Instance()->health <= 0.0f || !PlayDriver::OnFoot())
            return true;
        GameElement* target = RouteSteps::CompassTarget();
        if (!target)
            return play.Seconds(LEG_SECONDS);
        play.WalkTo(*target->GetPosition(), WAYPOINT_WITHIN, LEG_SECONDS);
    }
    return false;
}

class UnfoughtRouteTest : public ::testing::TestWithParam<int>
{
};

TEST_P(UnfoughtRouteTest, WalkingToTheGoalWithoutFightingLosesTheLevel)
{
    LevelRun run(GetParam(), RenderSize::Small);
    ASSERT_TRUE(run.Start());
    MessageRecorder recorder;
    run.play.Begin();
    ASSERT_TRUE(WalkTheRouteWithoutFighting(run.play)) << "neither won nor fallen";
    EXPECT_TRUE(run.play.WritePicture(FormatString("unfought%02d", GetParam()).c_str()));
    EXPECT_LE(Player::Instance()->health, 0.0f);
    ASSERT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    EXPECT_EQ(recorder.Count("mission completed "), 0);
    EXPECT_GE(recorder.Count("mission failed"), 1);
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnfoughtRouteTest, ::testing::Values(2, 8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FormatString("Level%02d", info.param).c_str());
                         });

} // namespace
