#pragma once

#include <cstdint>

// Deterministic noise for textures and sounds: the same seed always gives the same values, on every
// machine, independent of the game's own random sequence.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}

    // Uniform in [0, 1).
    float Next();
    // Uniform in [-1, 1).
    float NextSigned() { return Next() * 2.0f - 1.0f; }

    // Smooth value noise in [0, 1] on a unit lattice, and a sum of octaves of it.
    static float Value(float x, float y, uint32_t seed);
    static float Fractal(float x, float y, uint32_t seed, int octaves = 4);
    // Fractal noise that repeats every period lattice cells in x and y, for textures that tile.
    static float Tiled(float x, float y, int period, uint32_t seed, int octaves = 4);

private:
    // Period 0 does not repeat.
    static float TiledValue(float x, float y, int period, uint32_t seed);

    uint32_t state;
};
