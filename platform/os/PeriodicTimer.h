#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function every period on a thread of its own, until killed. Ticks that fall behind are skipped,
// never made up in a burst.
class PeriodicTimer
{
public:
    PeriodicTimer() = default;
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;
    ~PeriodicTimer(); // kills it

    // Timer resolution requests: the thread's clock is always fine enough, so these only check the value.
    static bool BeginResolution(int milliseconds);
    static void EndResolution(int milliseconds);

    // The first call comes one period after Start. False while running, for a period below 1 ms or when
    // the thread cannot be started.
    bool Start(int periodMilliseconds, std::function<void()> callback);

    // No call starts after Kill returns, and a running call has finished by then. Never call it (or the
    // destructor) from inside the callback.
    void Kill();

    bool IsRunning() const { return thread.joinable(); }

private:
    void Run(std::chrono::milliseconds period);

    std::function<void()> callback;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool killed = false;
};
