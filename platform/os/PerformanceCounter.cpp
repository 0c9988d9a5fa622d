/*
 * Serves counter readings from the monotonic clock or from a count set by hand, chosen by flags
 * that all callers in the process share.
 */
#include "platform/os/PerformanceCounter.h"

#include <ctime>

namespace
{

constexpr int64_t countsPerSecond = 1000000000;

bool manual = false;
bool missing = false;
int64_t manualCount = 0;

} // namespace

bool QueryPerformanceFrequency(int64_t& frequency)
{
    if (missing) {
        frequency = 0;
        return false;
    }
    frequency = countsPerSecond;
    return true;
}

bool QueryPerformanceCounter(int64_t& count)
{
    // Tested before the manual clock, so a missing counter fails in either mode.
    if (missing) {
        count = 0;
        return false;
    }
    if (manual) {
        count = manualCount;
        return true;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5 ns give 2000000005 counts.
    count = int64_t(now.tv_sec) * countsPerSecond + now.tv_nsec;
    return true;
}

void UseManualClock(int64_t startCount)
{
    manual = true;
    manualCount = startCount;
}

void AdvanceManualClock(int64_t counts)
{
    // Shows in readings only while the manual clock is in use; UseManualClock overwrites the sum.
    manualCount += counts;
}

void UseRealClock()
{
    manual = false;
}

void SetPerformanceCounterMissing(bool isMissing)
{
    missing = isMissing;
}
