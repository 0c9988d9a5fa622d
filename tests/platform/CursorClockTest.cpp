/*
 * Checks the cursor and the performance counter. Both keep state for the whole process (show
 * counter, cursor position, clock source), so each test undoes its changes for the next one.
 */
#include "platform/os/Cursor.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/platform/RecordingWindow.h"

#include <gtest/gtest.h>

namespace
{

// ShowCursor returns the counter after the change. Hides and shows must balance: after two hides,
// one show still leaves it at -1.
TEST(CursorTest, ShowCounterHidesBelowZero)
{
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_EQ(ShowCursor(true), 0);
}

// Headless drivers refuse warping: there the cursor position is the virtual one, moved by relative motion.
TEST(CursorTest, RecentredCursorFollowsRelativeMotion)
{
    HWND window = CreateRecordingWindow();
    SyntheticMouseMove(window, 10, 10);
    PumpAndTake();
    ShowCursor(false);
    ASSERT_TRUE(SetCursorPos(160, 120));
    POINT position;
    ASSERT_TRUE(GetCursorPos(position));
    EXPECT_EQ(position.x, 160);
    EXPECT_EQ(position.y, 120);

    // The synthetic mouse goes from (10, 10) to (15, 7). That step of (5, -3) is added to the
    // recentred (160, 120), giving (165, 117) and not the mouse's own position.
    if (IsCursorVirtual()) {
        SyntheticMouseMove(window, 15, 7);
        PumpAndTake();
        ASSERT_TRUE(GetCursorPos(position));
        EXPECT_EQ(position.x, 165);
        EXPECT_EQ(position.y, 117);
    }
    ShowCursor(true);
    DestroyWindow(window);
}

// The counter runs at 1000000000 per second, so advancing by 5000000 means 5 ms, added exactly to
// the starting 1000.
TEST(PerformanceCounterTest, ManualClockCountsOnlyWhenAdvanced)
{
    int64_t frequency = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    EXPECT_EQ(frequency, 1000000000);

    UseManualClock(1000);
    int64_t count = 0;
    ASSERT_TRUE(QueryPerformanceCounter(count));
    EXPECT_EQ(count, 1000);
    AdvanceManualClock(5000000);
    ASSERT_TRUE(QueryPerformanceCounter(count));
    EXPECT_EQ(count, 5001000);

    UseRealClock();
    int64_t first = 0;
    int64_t second = 0;
    ASSERT_TRUE(QueryPerformanceCounter(first));
    ASSERT_TRUE(QueryPerformanceCounter(second));
    // Two reads in quick succession may give the same count, so equality is accepted.
    EXPECT_GE(second, first);
}

TEST(PerformanceCounterTest, MissingCounterFailsBothQueries)
{
    SetPerformanceCounterMissing(true);
    int64_t value = 1;
    EXPECT_FALSE(QueryPerformanceFrequency(value));
    EXPECT_FALSE(QueryPerformanceCounter(value));
    SetPerformanceCounterMissing(false);
    EXPECT_TRUE(QueryPerformanceFrequency(value));
}

} // namespace
