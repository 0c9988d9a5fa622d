#pragma once

// The slot among count that a float falls on, truncated: a value below the first slot, or not a number at all,
// gives the first, one beyond the last gives the last. A float cast to an int is undefined out of its range.
inline int ClampedIndex(float value, int count)
{
    if (!(value > 0.0f) || count <= 1)
        return 0;
    return value < float(count - 1) ? int(value) : count - 1;
}
