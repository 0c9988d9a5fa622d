#pragma once

#include <cstdint>

// The high-resolution counter: nanoseconds of CLOCK_MONOTONIC, or a manual clock for tests.

bool QueryPerformanceFrequency(int64_t& frequency);
bool QueryPerformanceCounter(int64_t& count);

// Test seam.
void UseManualClock(int64_t startCount);
void AdvanceManualClock(int64_t counts);
void UseRealClock();
// Makes both queries fail, as on a system without a counter.
void SetPerformanceCounterMissing(bool missing);
