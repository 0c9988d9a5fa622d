/*
 * Checks turning between angles in radians the short way round, blending along that turn, and
 * rounding integers up to a power of two.
 */
#include "engine/Angles.h"
#include "engine/PowerOfTwo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(AnglesTest, DifferenceTakesTheShortestSignedTurn)
{
    // From 0.1 to 6.2 is 6.1 forwards, more than half a turn, so the result is 6.1 - 2 PI =
    // -0.183.
    struct Case {
        float from;
        float to;
        float expected;
    };
    const Case cases[] = {
        {0.1f, 6.2f, -0.1831853f}, {0.0f, 3.1415925f, 3.1415925f}, {0.0f, 3.15f, -3.1331854f},
        {-1.0f, 1.0f, 2.0f},       {20.0f, 20.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AngleDifference(c.from, c.to), c.expected, 1e-4f) << c.from << " to " << c.to;
    }
}

TEST(AnglesTest, LerpCrossesZeroWithoutWrappingTheResult)
{
    // The short turn is 0.5 - 6.0 + 2 PI = 0.783, and 0.8 of it added to 6.0 gives 6.6265, left
    // above 2 PI.
    EXPECT_NEAR(LerpAngle(6.0f, 0.5f, 0.8f), 6.6265f, 1e-3f);
    EXPECT_NEAR(LerpAngle(1.0f, 2.0f, 0.5f), 1.5f, 1e-6f);
}

TEST(AnglesTest, HugeAndInfiniteAnglesEnd)
{
    EXPECT_NEAR(AngleDifference(1e9f, 1e9f), 0.0f, 1e-3f);
    float infinite = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(AngleDifference(infinite, 0.0f)));
}

TEST(PowerOfTwoTest, RoundsUpToAPowerOfTwo)
{
    const int cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {256, 256}, {257, 512}, {0, 1}, {-5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
    }
}

} // namespace
