#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>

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
    // destructor) from inside the callback. In a forked copy of the process, which has no timer thread,
    // it returns at once.
    void Kill();

    bool IsRunning() const { return thread != nullptr; }

private:
    void Run(std::chrono::milliseconds period);

    std::function<void()> callback;
    std::unique_ptr<std::thread> thread;
    pid_t owner = 0; // the process that started the thread
    std::mutex mutex;
    std::condition_variable wake;
    bool killed = false;
};
