// The scripted player of the level scripts: it turns, walks and aims through the mouse and the keys alone.
#include "tests/e2e/PlayDriver.h"
#include "game/CharacterPlayerControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

float GroundDistance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

} // namespace

TEST(PlayDriverTest, ThePlayerTurnsAroundWalksToAPointBehindAndAimsAtAnother)
{
    LevelRun run(5, RenderSize::Small);
    ASSERT_TRUE(run.Start());
    PlayDriver& play = run.play;
    play.Begin();
    play.Seconds(0.5f);
    Vector3 start = *PlayDriver::OnFoot()->GetPosition();
    // About 12.6 units away on the ground (the root of 16 + 144), so the walk has to cover more
    // than 11 to come within 1.
    Vector3 behind = start + Vector3(-4.0f, 0.0f, -12.0f);
    ASSERT_TRUE(play.WalkTo(behind, 1.0f, 10.0f));
    EXPECT_LT(GroundDistance(*PlayDriver::OnFoot()->GetPosition(), behind), 1.0f);

    Vector3 high = *PlayDriver::OnFoot()->GetPosition() + Vector3(10.0f, 4.0f, 10.0f);
    ASSERT_TRUE(play.AimAt(high));
    // The remainder accepts a heading that differs by whole turns from the expected quarter of PI.
    EXPECT_NEAR(std::remainder(PlayDriver::OnFoot()->GetHeading() - std::atan2(10.0f, 10.0f), 6.2831853f), 0.0f, 0.01f);
    // Looking up is negative: 4 up over 14.14 along the ground gives about -0.276.
    EXPECT_NEAR(PlayDriver::OnFoot()->GetPitch(), -std::atan2(4.0f, std::sqrt(200.0f)), 0.01f);
}
