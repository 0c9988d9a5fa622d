/*
 * Runs a periodic timer through start, ticks, kill and restart, and has it refuse bad arguments.
 * The callback runs on another thread than the test, so what the two share is atomic. Waits poll
 * for a condition, and a short sleep after Kill shows that the tick count stands still.
 */
#include "platform/os/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Polls until the condition holds or a generous deadline passes.
template <typename Condition> bool WaitFor(Condition condition)
{
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TimerTest, TicksOnItsOwnThreadUntilKilled)
{
    PeriodicTimer timer;
    std::atomic<int> ticks{0};
    std::atomic<bool> onMainThread{false};
    const auto mainThread = std::this_thread::get_id();
    ASSERT_TRUE(timer.Start(10, [&] {
        onMainThread = onMainThread || std::this_thread::get_id() == mainThread;
        ++ticks;
    }));
    EXPECT_TRUE(timer.IsRunning());
    // A second Start is refused while the timer runs; had its empty callback replaced the first,
    // the count would stop.
    EXPECT_FALSE(timer.Start(10, [] {}));
    ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
    timer.Kill();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(onMainThread);

    // Read after Kill. The 50 ms sleep spans five periods of 10 ms, so a surviving timer would be
    // seen.
    const int afterKill = ticks;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks, afterKill);

    ASSERT_TRUE(timer.Start(10, [&] { ++ticks; }));
    EXPECT_TRUE(WaitFor([&] { return ticks > afterKill; }));
}

TEST(TimerTest, KillWaitsForARunningCallbackAndNoTickFollows)
{
    PeriodicTimer timer;
    std::atomic<bool> entered{false};
    std::atomic<bool> killing{false};
    std::atomic<bool> finished{false};
    std::atomic<int> ticks{0};
    // The callback runs on until well after Kill has been called.
    ASSERT_TRUE(timer.Start(5, [&] {
        ++ticks;
        entered = true;
        // Holds the callback until the test is about to call Kill, then 50 ms longer, so that
        // finished is set on Kill's return only if Kill waited.
        if (WaitFor([&] { return killing.load(); })) {
            std::this_thread::sleep_for(50ms);
        }
        finished = true;
    }));
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    killing = true;
    timer.Kill();
    EXPECT_TRUE(finished);
    const int afterKill = ticks;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks, afterKill);
}

TEST(TimerTest, RefusesBadValues)
{
    PeriodicTimer timer;
    EXPECT_FALSE(timer.Start(0, [] {}));
    EXPECT_FALSE(timer.Start(10, nullptr));
    EXPECT_FALSE(timer.IsRunning());
    timer.Kill(); // harmless when idle

    EXPECT_TRUE(PeriodicTimer::BeginResolution(100));
    PeriodicTimer::EndResolution(100);
    EXPECT_FALSE(PeriodicTimer::BeginResolution(0));
}

} // namespace
