#pragma once

// The game's random numbers: a 15-bit linear congruential generator that starts from the same state in
// every run and is never reseeded, so every run draws the same sequence.

// The next raw value, 0 to 32767.
int Rand();
// Uniform over [0, 1], both ends reachable.
float RandomFloat();
// Uniform over [-1, 1].
float RandomSigned();
// 0 to n - 1; 0 when n is not positive.
int RandomInt(int n);

// Puts the generator back to its state at program start. Tests only: the game never calls it.
void ResetRandom();
