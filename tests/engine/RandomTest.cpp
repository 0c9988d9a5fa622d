/*
 * Pins down the exact output of the generator. Its state is global and each draw moves it on, so
 * every test resets it first and the order of the calls decides the values.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Random, SequenceStartsFromStateOne)
{
    ResetRandom();
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
        EXPECT_EQ(Rand(), value);

    ResetRandom();
    EXPECT_EQ(Rand(), 41);
}

TEST(Random, FloatsScaleTheRawValues)
{
    ResetRandom();
    // The factor is about 1 / 32767, which maps the largest raw value to 1.
    EXPECT_FLOAT_EQ(RandomFloat(), 41 * 0.00003051851f);
    EXPECT_FLOAT_EQ(RandomSigned(), (18467 * 0.00003051851f - 0.5f) * 2.0f);
}

TEST(Random, FloatsReachBothEnds)
{
    ResetRandom();
    float lowest = 1;
    float highest = 0;
    float lowestSigned = 1;
    float highestSigned = -1;
    // Both ends are included, so scaling the float by n and truncating can yield n itself.
    for (int i = 0; i < 1000000; ++i) {
        float f = RandomFloat();
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        float s = RandomSigned();
        lowestSigned = std::min(lowestSigned, s);
        highestSigned = std::max(highestSigned, s);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(lowestSigned, -1.0f);
    EXPECT_EQ(highestSigned, 1.0f);
}

TEST(Random, IntegersAreTheRawValueModuloN)
{
    ResetRandom();
    EXPECT_EQ(RandomInt(10), 41 % 10);
    EXPECT_EQ(RandomInt(100), 18467 % 100);
    EXPECT_EQ(RandomInt(1), 0);
    // A range that is not positive yields 0 and leaves the sequence where it was.
    EXPECT_EQ(RandomInt(0), 0);
    EXPECT_EQ(RandomInt(-5), 0);
    // The fourth raw value: the three valid calls above took one each, even RandomInt(1), and the
    // two rejected ones took none. A range above the raw value leaves it unchanged.
    EXPECT_EQ(RandomInt(40000), 26500);
}
