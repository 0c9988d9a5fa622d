/*
 * The helpers draw from one shared state through Rand, so an extra or missing call shifts every
 * later value in the run.
 */
#include "engine/Random.h"

#include <cstdint>

namespace
{

constexpr uint32_t initialState = 1;
uint32_t state = initialState;

} // namespace

int Rand()
{
    // From the initial state 1 this gives 2745024, whose bits above the low 16 make 41 the first
    // value returned.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

float RandomFloat()
{
    return Rand() * 0.00003051851f;
}

float RandomSigned()
{
    return (RandomFloat() - 0.5f) * 2.0f;
}

int RandomInt(int n)
{
    // Returns without drawing, so the sequence does not advance.
    if (n <= 0)
        return 0;
    return Rand() % n;
}

void ResetRandom()
{
    state = initialState;
}
