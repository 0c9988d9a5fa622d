// The soak's judgement on readings such as real soaks took: levels apart by several percent, the first round lower
// while the driver fills its caches, level 6 a few megabytes more in some rounds than in others.
#include "tests/e2e/SoakRounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Heap in use (KB) and resident memory (MB) after each level in a round of a healthy soak: 8 % apart at most.
const SoakRounds::Reading LEVELS[SoakRounds::LEVELS] = {{36978, 133.1}, {36913, 133.3}, {43319, 140.7}, {41925, 138.8},
                                                        {36728, 130.7}, {41062, 136.9}, {36788, 132.9}, {41012, 136.5},
                                                        {37937, 132.7}, {37298, 132.8}};

// Plays rounds of readings, each level's scaled by the growth per round after the first; returns the judgement.
SoakRounds Soak(int rounds, double growthPerRound)
{
    SoakRounds judged;
    int played = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (int level = 1; level <= SoakRounds::LEVELS; ++level) {
            SoakRounds::Reading now = LEVELS[level - 1];
            double scale = round == 1 ? 0.94 : std::pow(1.0 + growthPerRound, round - 2);
            if (level == 6 && round % 2 == 1)
                now.heap += 2800.0;
            now.heap *= scale;
            now.resident *= scale;
            SoakRounds::Reading change;
            SoakRounds::Reading mean;
            bool roundEnded = false;
            judged.Add(level, ++played, now, change, roundEnded, mean);
        }
    }
    return judged;
}

TEST(SoakRoundsTest, TheSpreadBetweenLevelsPassesAndAClimbAcrossRoundsFails)
{
    struct Case {
        int rounds;
        double growthPerRound;
        int judgedRounds;
        bool steady;
    } cases[] = {
        {6, 0.0, 4, true},   // flat rounds, whatever the levels leave apart
        {6, 0.005, 4, true}, // a climb of 2 % in four rounds
        {6, 0.02, 4, false}, // 2 % a round: 8 % by the sixth
        {2, 0.0, 0, false},  // no third round to judge
    };
    for (const Case& c : cases) {
        SoakRounds judged = Soak(c.rounds, c.growthPerRound);
        EXPECT_EQ(judged.JudgedRounds(), c.judgedRounds) << c.rounds << " rounds, growth " << c.growthPerRound;
        EXPECT_EQ(judged.JudgedRounds() > 0 && judged.LargestClimb() <= 5.0, c.steady)
            << c.rounds << " rounds, growth " << c.growthPerRound << ": " << judged.LargestClimb() << " %";
    }
}

} // namespace
