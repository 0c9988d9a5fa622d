/*
 * Drives a player control that rides a tank, one 60 Hz frame at a time, and checks the ride, the
 * aim and the saved state. The fixture builds the tank from the level04 folder, hands it and its
 * machinegun to the control, and makes that control the player's. Tests change settings or state
 * by writing them out as text, editing the text and reading it back, then run frames and look at
 * the result.
 */
#include "tests/game/CarTest.h"

#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "game/Player.h"
#include "game/PlayerTank.h"
#include "game/ProjectileManager.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"

#include <gtest/gtest.h>

namespace
{

constexpr float FRAME = 1.0f / 60.0f;

class TankPlayerControlTest : public CarTest
{
protected:
    void SetUp() override
    {
        CarTest::SetUp();
        // The base set-up can skip or fail the test, and a return there does not end this
        // function. Stopping here leaves tank and control null, which TearDown checks for.
        if (IsSkipped() || HasFatalFailure())
            return;
        levelPath = projectPath + "level04\\";
        ProjectileManager::Instance()->Init();
        tank = std::make_unique<PlayerTank>(levelPath.c_str());
        // The control is given raw pointers to the tank and its machinegun, so the tank must exist
        // first and go last.
        control = std::make_unique<TankPlayerControl>(tank->GetMachinegun(), tank.get());
        Player::Instance()->SetControl(control.get());
        control->Activate();
    }

    void TearDown() override
    {
        if (control) {
            // The player has to let go of the control before it is destroyed, or it would keep a
            // dangling pointer.
            control->Deactivate();
            Player::Instance()->SetControl(nullptr);
        }
        control.reset();
        tank.reset();
        ProjectileManager::Instance()->Exit();
        CarTest::TearDown();
    }

    // Input is updated before the control, so a value set by a test already counts in the first
    // frame run.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            InputController::Instance()->Update(FRAME);
            control->Update(FRAME);
        }
    }

    // The speed list as the level's settings give it.
    void ReadSpeedList(const char* count, const std::vector<std::pair<float, float>>& entries)
    {
        // Starts from the control's present settings, so whatever is not edited keeps its value.
        // The entries go in before the last closing brace; with no entries only the count changes.
        std::string text = WriteSettings(*control, "Player Control");
        ReplaceValue(text, "speed list", count);
        std::string list;
        for (size_t i = 0; i < entries.size(); ++i)
            list += FormatString("    \"tank pos %d\" %f\n    \"tank speed %d\" %f\n", int(i), entries[i].first, int(i),
                                 entries[i].second)
                        .c_str();
        text.insert(text.rfind('}'), list);
        ReadSettings(*control, "Player Control", text);
    }

    std::unique_ptr<PlayerTank> tank;
    std::unique_ptr<TankPlayerControl> control;
};

TEST(TankEngineSound, RisesNinetyHertzPerUnitOfSpeed)
{
    // From 25 to 30 is 5 units, 5 * 90 = 450 above 22050; from 25 to 60 it is 35 * 90 = 3150.
    EXPECT_EQ(TankPlayerControl::EngineFrequency(30.0f), 22500);
    EXPECT_EQ(TankPlayerControl::EngineFrequency(25.0f), 22050);
    EXPECT_EQ(TankPlayerControl::EngineFrequency(60.0f), 25200);
}

// At 25 the route takes 400 s a lap; the tank stands on the ground below its route.
TEST_F(TankPlayerControlTest, RidesItsRouteOnTheGround)
{
    ASSERT_TRUE(control->HasPath());
    Frames(60);
    // The position is a share of the lap: 60 frames are one second, and 1 / 400 = 0.0025.
    EXPECT_NEAR(control->GetPathPosition(), 0.0025f, 1e-5f);
    EXPECT_NEAR(tank->GetPosition()->y, 0.0f, 0.05f) << "snapped to the ground 15 below the route";
    Vector3 eye = *control->GetPosition() - *tank->GetPosition();
    EXPECT_NEAR(eye.y, 1.5f, 0.01f) << "the driver's offset";
    Vector3 before = *tank->GetPosition();
    Frames(600);
    EXPECT_GT((*tank->GetPosition() - before).Length(), 10.0f);
}

TEST_F(TankPlayerControlTest, TheSpeedListRaisesTheTargetOnceItsPointIsPassed)
{
    ReadSpeedList("2", {{0.0f, 25.0f}, {0.3f, 60.0f}});
    ASSERT_EQ(control->GetSpeedListLength(), 2);
    Frames(2); // the first entry is taken
    StateListing state(control.get());
    std::string text = WriteSettings(state, "PlayerControl");
    // At speed 25 a frame adds 0.0025 / 60, about 0.0000417. Two frames from 0.2999 reach 0.29998,
    // still short of the second entry; the third reaches 0.30002 and passes it.
    ReplaceValue(text, "tankPathPos", "0.2999");
    ReplaceValue(text, "tankSpeedIndex", "1");
    ReadSettings(state, "PlayerControl", text);
    Frames(2);
    EXPECT_EQ(control->GetTargetSpeed(), 25.0f) << "not yet past 0.3";
    Frames(1);
    EXPECT_EQ(control->GetTargetSpeed(), 60.0f);
    Frames(20);
    // The share of the gap from 25 to 60 already closed. The bounds leave room for easing in
    // steps: 20 steps of 3 / 60 close 1 - 0.95^20, about 64 %.
    float share = (control->GetSpeed() - 25.0f) / 35.0f;
    EXPECT_GT(share, 0.6f) << "eased at 3 a second: 63 % after a third of a second";
    EXPECT_LT(share, 0.68f);
}

// A list that grows gets new entries of 0; a length out of range keeps the list.
TEST_F(TankPlayerControlTest, SpeedListLengthsOutOfRangeAreRefused)
{
    // The count is one more than the entries given, so the third has to be filled in by the
    // control.
    ReadSpeedList("3", {{0.0f, 25.0f}, {0.5f, 40.0f}});
    EXPECT_EQ(control->GetSpeedListLength(), 3);
    for (const char* bad : {"-1", "5000"}) {
        ReadSpeedList(bad, {});
        EXPECT_EQ(control->GetSpeedListLength(), 3) << bad;
    }
    EXPECT_TRUE(Contains("speed list -1 out of range"));
    EXPECT_TRUE(Contains("speed list 5000 out of range"));
    std::string text = WriteSettings(*control, "Player Control");
    EXPECT_NE(text.find("\"tank speed 1\" 40.000000"), std::string::npos) << text;
}

TEST_F(TankPlayerControlTest, ThePitchStopsAtItsLimitsAndTheKickComesAfter)
{
    // Far more than the pitch range, so the angle runs into its limit within the two frames.
    input.values["look y"] = 1e5f * FRAME;
    Frames(2);
    EXPECT_FLOAT_EQ(control->GetAngleX(), 30.0f * DEG_TO_RAD);
    input.values["look y"] = -1e5f * FRAME;
    Frames(2);
    EXPECT_FLOAT_EQ(control->GetAngleX(), -45.0f * DEG_TO_RAD);
    input.values["autofire"] = 1.0f;
    Frames(1);
    // The kick is added after the clamp, so firing at the lower limit may push the angle past it,
    // here by half a degree at most.
    EXPECT_LE(control->GetAngleX(), -45.0f * DEG_TO_RAD);
    EXPECT_GE(control->GetAngleX(), -45.5f * DEG_TO_RAD);
    EXPECT_EQ(tank->GetMachinegun()->GetAmmo(), 49);
}

TEST_F(TankPlayerControlTest, ASavedRideGoesOnWhereItWas)
{
    Frames(300);
    StateListing state(control.get());
    std::string saved = WriteSettings(state, "PlayerControl");
    float position = control->GetPathPosition();
    // Riding on first moves the state away from the saved one, so that reading it back has
    // something to undo.
    Frames(300);
    ReadSettings(state, "PlayerControl", saved);
    EXPECT_NEAR(control->GetPathPosition(), position, 1e-6f);
    // Comparing the whole text covers every value in the listing, not just the position.
    EXPECT_EQ(WriteSettings(state, "PlayerControl"), saved);
    control->Reset();
    EXPECT_EQ(control->GetPathPosition(), 0.0f);
    EXPECT_EQ(control->GetSpeed(), 25.0f);
}

TEST_F(TankPlayerControlTest, WithoutItsRouteTheTankStaysPut)
{
    // The path is changed before the control is built, since its constructor takes no path. The
    // tank was already loaded from level04 and stays usable.
    levelPath = projectPath + "level99\\";
    TankPlayerControl lost(tank->GetMachinegun(), tank.get());
    EXPECT_FALSE(lost.HasPath());
    tank->SetPosition(Vector3(5.0f, 1.0f, 5.0f));
    for (int i = 0; i < 30; ++i)
        lost.Update(FRAME);
    EXPECT_EQ((*tank->GetPosition() - Vector3(5.0f, 1.0f, 5.0f)).Length(), 0.0f);
    EXPECT_TRUE(Contains("spline.spl"));
}

} // namespace
