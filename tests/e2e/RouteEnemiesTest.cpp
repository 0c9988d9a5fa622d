// The hamlet of level 9 and the town of level 10 played by their routes: the goal at the street's far end opens
// only once the middle of the street is reached, and awake soldiers on the way fall to the player before he
// gets there.
#include "elements/EnemySoldier.h"
#include "engine/String.h"
#include "game/GameWW2.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"
#include "tests/support/GameDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr int LEAST_SOLDIERS = 3;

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
    EXPECT_TRUE(ContainsInOrder(recorder.heard, {"activate group 1", "mission completed "}))
        << "the goal (its text empty) opens at the middle of the street";
}

INSTANTIATE_TEST_SUITE_P(Levels, RouteEnemiesTest, ::testing::Values(9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(FormatString("Level%02d", info.param).c_str());
                         });

} // namespace
