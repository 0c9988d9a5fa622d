#pragma once

#include <algorithm>

// Judges the soak's memory readings, taken between two levels. What is in use then differs from level to level by
// several percent, and the graphics driver keeps what it builds for each new kind of drawing (shader variants, blit
// programs) as long as the window lives, so memory rises while the first round meets each level once. So each
// reading from the third round on is compared with the same level's reading in the second round, and a whole round
// is judged by the mean of its ten changes: a level may leave a few megabytes more in one round than in another, a
// leak raises them all.
class SoakRounds
{
public:
    static constexpr int LEVELS = 10;

    struct Reading {
        double heap = 0.0;     // in use
        double resident = 0.0; // of the process
    };

    // The round, from 1, of the levelsPlayed-th level of the soak.
    static int Round(int levelsPlayed) { return (levelsPlayed - 1) / LEVELS + 1; }

    // Takes the reading after the level (1 to 10), the levelsPlayed-th of the soak. From the third round on, true with
    // its change in percent against the same level's reading in the second round; with a round's last level, also
    // with that round's mean change.
    bool Add(int level, int levelsPlayed, const Reading& now, Reading& change, bool& roundEnded, Reading& roundMean)
    {
        Reading& baseline = secondRound[level - 1];
        roundEnded = false;
        if (Round(levelsPlayed) == 2)
            baseline = now;
        if (Round(levelsPlayed) <= 2 || baseline.heap <= 0.0 || baseline.resident <= 0.0)
            return false;
        change = Reading{Percent(now.heap, baseline.heap), Percent(now.resident, baseline.resident)};
        roundSum.heap += change.heap;
        roundSum.resident += change.resident;
        if (levelsPlayed % LEVELS == 0) {
            roundEnded = true;
            roundMean = Reading{roundSum.heap / LEVELS, roundSum.resident / LEVELS};
            largestClimb = std::max({largestClimb, roundMean.heap, roundMean.resident});
            judgedRounds++;
            roundSum = Reading{};
        }
        return true;
    }

    // How many whole rounds were judged, and the largest mean change among them, in percent.
    int JudgedRounds() const { return judgedRounds; }
    double LargestClimb() const { return largestClimb; }

private:
    static double Percent(double value, double reference) { return (value / reference - 1.0) * 100.0; }

    Reading secondRound[LEVELS];
    Reading roundSum;
    int judgedRounds = 0;
    double largestClimb = 0.0;
};
