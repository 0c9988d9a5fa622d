/*
 * Produces repeatable pseudo-random numbers in two ways. Next steps a stored state and so depends
 * on the order of calls; the static functions hash lattice coordinates with a seed and give the
 * same value for the same arguments. Fractal and Tiled add up octaves of TiledValue, the latter
 * with wrapped coordinates.
 */
#include "tools/databuilder/Noise.h"

#include <cmath>

namespace
{

uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates and overflow give the same
    // bits on any machine.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int32_t x, int32_t y, uint32_t seed)
{
    // 24 bits fit a float exactly, which keeps the result below 1.
    return float(Hash(x, y, seed) & 0xffffff) / float(0x1000000);
}

int Wrap(int32_t value, int period)
{
    // The remainder takes the sign of the value: with period 4, -1 gives -1 and is moved to 3.
    int r = value % period;
    return r < 0 ? r + period : r;
}

float Smooth(float t)
{
    // Flat at 0 and 1, so no creases show along lattice lines.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

float Noise::Next()
{
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in a generator of this kind.
    return float(state >> 8) / float(1u << 24);
}

float Noise::Value(float x, float y, uint32_t seed)
{
    return TiledValue(x, y, 0, seed);
}

float Noise::TiledValue(float x, float y, int period, uint32_t seed)
{
    float fx = std::floor(x);
    float fy = std::floor(y);
    int32_t ix = int32_t(fx);
    int32_t iy = int32_t(fy);
    float tx = Smooth(x - fx);
    float ty = Smooth(y - fy);
    int32_t x1 = ix + 1;
    int32_t y1 = iy + 1;
    if (period > 0) {
        ix = Wrap(ix, period);
        iy = Wrap(iy, period);
        // The far neighbour wraps by itself: with period 4, x = 3.5 blends cell 3 with cell 0.
        x1 = Wrap(x1, period);
        y1 = Wrap(y1, period);
    }
    float top = Lattice(ix, iy, seed) + (Lattice(x1, iy, seed) - Lattice(ix, iy, seed)) * tx;
    float bottom = Lattice(ix, y1, seed) + (Lattice(x1, y1, seed) - Lattice(ix, y1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fractal(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(x, y, seed + uint32_t(i) * 101u) * amplitude;
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, keeps the range of a single octave.
    // At least one octave is needed.
    return sum / total;
}

float Noise::Tiled(float x, float y, int period, uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += TiledValue(x, y, period, seed + uint32_t(i) * 101u) * amplitude;
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        // Doubles along with the coordinates, so the finer octaves repeat at the same place as the
        // first.
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}
