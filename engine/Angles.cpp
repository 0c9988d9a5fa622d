/*
 * Compares and blends angles in radians along the shorter way round, after wrapping both ends into
 * 0..TURN.
 */
#include "engine/Angles.h"

#include <cmath>

namespace
{

constexpr float TURN = 6.283185f;
constexpr float HALF_TURN = 3.1415925f;
// Beyond this many turns the remainder is taken at once, so that huge or infinite angles end.
constexpr float FAR_TURNS = 64.0f * TURN;

float Wrap(float angle)
{
    if (std::fabs(angle) > FAR_TURNS) {
        angle = std::fmod(angle, TURN);
    }
    while (angle < 0.0f) {
        angle += TURN;
    }
    while (angle > TURN) {
        angle -= TURN;
    }
    return angle;
}

float WrappedDifference(float wrappedFrom, float to)
{
    float difference = Wrap(to) - wrappedFrom;
    if (difference < 0.0f) {
        difference += TURN;
    }
    if (difference > HALF_TURN) {
        difference -= TURN;
    }
    return difference;
}

} // namespace

float AngleDifference(float from, float to)
{
    return WrappedDifference(Wrap(from), to);
}

float LerpAngle(float from, float to, float t)
{
    float wrappedFrom = Wrap(from);
    // The sum is not wrapped again: from 6.0 to 0.2 with t = 1 it is about 6.48.
    return wrappedFrom + t * WrappedDifference(wrappedFrom, to);
}
