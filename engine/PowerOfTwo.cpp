#include "engine/PowerOfTwo.h"

int NextPowerOfTwo(int n)
{
    int power = 1;
    // Stops at the largest int power of two rather than overflowing.
    while (power < n && power < (1 << 30)) {
        power <<= 1;
    }
    return power;
}
