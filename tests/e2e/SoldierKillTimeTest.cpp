// How long an awake soldier of each type the levels use takes, on average over a few, to bring a player standing in
// the open 10 m in front of him from full health to none, at each difficulty of the options: through the real play
// state of a level whose own soldiers are far from its start, the soldier created the way the play state creates a
// dropped element. At the middle difficulty a player has time to react, and each step of difficulty is felt.
#include "elements/EnemySoldier.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/Player.h"
#include "tests/e2e/PlayDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{

constexpr int OPEN_LEVEL = 2; // the moor: open ground before its farm, its guards and squad out of sight and reach
constexpr float DISTANCE = 10.0f;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
constexpr float MOST_SECONDS = 240.0f;    // a grenadier's throws fall short at the easiest
constexpr float AFTERMATH_SECONDS = 3.0f; // a grenade or rocket still on its way when the soldier falls
constexpr int DIFFICULTIES = 3;
// Each difficulty is measured over a few soldiers one after another: one soldier's time hangs on where a few of
// his shots or throws happen to land.
constexpr int SOLDIERS = 3;
constexpr float LEAST_MIDDLE_SECONDS = 8.0f;
constexpr float LEAST_STEP = 1.5f;

struct SoldierType {
    int type;
    const char* name;
};

// The types the demo's levels place.
const SoldierType TYPES[] = {{0, "SMG"}, {1, "MG"}, {3, "Grenade"}, {4, "Bazooka"}};

class SoldierKillTimeTest : public ::testing::TestWithParam<SoldierType>
{
protected:
    void TearDown() override { WW2Parameters::Instance()->difficulty = 1; }

    // A soldier of the type standing awake at the distance straight ahead of the player, facing him.
    static EnemySoldier* PlaceSoldier(int type)
    {
        GameWW2* play = PlayDriver::Play();
        auto* soldier = dynamic_cast<EnemySoldier*>(
            reinterpret_cast<GameElement*>(play->OnMessage(Id("create element"), "EnemySoldier")));
        if (!soldier)
            return nullptr;
        Vector3 eye = *Player::Instance()->GetPosition();
        soldier->SetType(type);
        soldier->LoadModel();
        soldier->SetStartState(EnemySoldier::STANDING);
        soldier->SetPosition(Vector3(eye.x, eye.y - 1.7f, eye.z + DISTANCE));
        soldier->SetRotation(Quaternion(PI, VECTOR3_Y));
        return soldier;
    }

    static int Id(const char* name) { return MessageServer::Instance()->GetMessageId(name); }

    // Seconds from the soldier's arrival until the player's health is gone; the health is then given back
    // before the play state sees it and the soldier falls. A negative answer: the player outlived the wait.
    float SecondsToKill(PlayDriver& play, int type)
    {
        Player::Instance()->health = 100.0f;
        EnemySoldier* soldier = PlaceSoldier(type);
        if (!soldier)
            return -1.0f;
        int frames = 0;
        while (Player::Instance()->health > 0.0f && frames * FRAME_SECONDS < MOST_SECONDS) {
            if (!play.Frames(1))
                return -1.0f;
            frames++;
        }
        bool killed = Player::Instance()->health <= 0.0f;
        Player::Instance()->health = 100.0f;
        float death = 9999.0f;
        MessageServer::Instance()->SendTo(soldier, Id("damage"), &death);
        for (int i = 0; i < int(AFTERMATH_SECONDS / FRAME_SECONDS); ++i) {
            play.Frames(1);
            Player::Instance()->health = 100.0f;
        }
        return killed ? float(frames) * FRAME_SECONDS : -1.0f;
    }
};

TEST_P(SoldierKillTimeTest, TheMiddleDifficultyLeavesTimeAndEachStepIsFelt)
{
    LevelRun run(OPEN_LEVEL, RenderSize::Small);
    ASSERT_TRUE(run.Start());
    run.play.Begin();
    float seconds[DIFFICULTIES] = {};
    for (int difficulty = 0; difficulty < DIFFICULTIES; ++difficulty) {
        WW2Parameters::Instance()->difficulty = difficulty;
        for (int soldier = 0; soldier < SOLDIERS; ++soldier) {
            float one = SecondsToKill(run.play, GetParam().type);
            printf("soldier %s, difficulty %d: %.2f s\n", GetParam().name, difficulty, one);
            ASSERT_GT(one, 0.0f) << "difficulty " << difficulty;
            seconds[difficulty] += one / float(SOLDIERS);
        }
    }
    EXPECT_GE(seconds[1], LEAST_MIDDLE_SECONDS);
    EXPECT_GE(seconds[0], seconds[1] * LEAST_STEP);
    EXPECT_GE(seconds[1], seconds[2] * LEAST_STEP);
}

INSTANTIATE_TEST_SUITE_P(Types, SoldierKillTimeTest, ::testing::ValuesIn(TYPES),
                         [](const ::testing::TestParamInfo<SoldierType>& info) { return info.param.name; });

} // namespace
