#include "platform/gfx/HandOverSchedule.h"

#include <algorithm>

namespace gfx
{

// In a trial the tried count takes the first frame of every other pair and the second of the rest, so that a
// machine getting faster or slower favours neither.
bool HandOverSchedule::TriedNext() const
{
    bool firstOfPair = firstSeconds == 0.0;
    return firstOfPair == TriedFirst();
}

int HandOverSchedule::GetHandOvers() const
{
    return Trying() && TriedNext() ? tried : kept;
}

void HandOverSchedule::FrameShown(double seconds)
{
    if (!Trying()) {
        if (++framesWaited == wait) {
            tried = Neighbour();
        }
        return;
    }
    seconds = std::max(seconds, 1e-9);
    if (firstSeconds == 0.0) {
        firstSeconds = seconds;
        return;
    }
    bool triedFirst = TriedFirst();
    double triedSeconds = triedFirst ? firstSeconds : seconds;
    double keptSeconds = triedFirst ? seconds : firstSeconds;
    differences.push_back((triedSeconds - keptSeconds) / keptSeconds);
    firstSeconds = 0.0;
    if (int(differences.size()) == TRIAL_PAIRS) {
        EndTrial();
    }
}

// By the median difference: a pair held up by a stolen processor does not decide.
void HandOverSchedule::EndTrial()
{
    auto middle = differences.begin() + differences.size() / 2;
    std::nth_element(differences.begin(), middle, differences.end());
    if (*middle < -LEAST_GAIN) {
        kept = tried;
        wait = SHORTEST_WAIT;
    } else {
        tryMore = tried < kept;
        wait = std::min(wait * 2, LONGEST_WAIT);
    }
    differences.clear();
    framesWaited = 0;
}

int HandOverSchedule::Neighbour() const
{
    if (kept == 0) {
        return 1;
    }
    if (kept == MOST_HAND_OVERS) {
        return kept - 1;
    }
    return tryMore ? kept + 1 : kept - 1;
}

int HandOverSchedule::GetTriangleLimit(int lastFrameTriangles) const
{
    int handOvers = GetHandOvers();
    if (handOvers == 0) {
        return NO_LIMIT;
    }
    return std::max(lastFrameTriangles / (handOvers + 1), LEAST_TRIANGLES);
}

} // namespace gfx
