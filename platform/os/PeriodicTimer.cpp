/*
 * Runs a callback at a fixed rate on one thread, which Start creates and Kill joins. The mutex
 * guards the killed flag, and the condition variable serves both as the timer's sleep and as the
 * way to cut it short.
 */
#include "platform/os/PeriodicTimer.h"

#include <system_error>

#include <unistd.h>

namespace
{

constexpr int MaxResolution = 1000000;

} // namespace

PeriodicTimer::~PeriodicTimer()
{
    Kill();
}

bool PeriodicTimer::BeginResolution(int milliseconds)
{
    return milliseconds >= 1 && milliseconds <= MaxResolution;
}

void PeriodicTimer::EndResolution(int) {}

bool PeriodicTimer::Start(int periodMilliseconds, std::function<void()> function)
{
    if (IsRunning() || periodMilliseconds < 1 || !function) {
        return false;
    }
    // Set before the thread exists, because Run reads both without a further hand-over.
    callback = std::move(function);
    killed = false;
    try {
        thread =
            std::make_unique<std::thread>(&PeriodicTimer::Run, this, std::chrono::milliseconds(periodMilliseconds));
    } catch (const std::system_error&) {
        return false;
    }
    owner = getpid();
    return true;
}

void PeriodicTimer::Kill()
{
    if (!IsRunning()) {
        return;
    }
    if (getpid() != owner) {
        // The thread was not copied by the fork: there is nothing to wait for, and nothing that could be joined.
        (void)thread.release();
        return;
    }
    {
        // Taking the mutex keeps the flag from changing between Run's test of it and its going to
        // sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> guard(mutex);
        killed = true;
    }
    wake.notify_all();
    thread->join();
    thread.reset();
    callback = nullptr;
}

void PeriodicTimer::Run(std::chrono::milliseconds period)
{
    auto next = std::chrono::steady_clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex);
    while (!wake.wait_until(lock, next, [this] { return killed; })) {
        // Unlocked during the call, so Kill can set the flag meanwhile.
        lock.unlock();
        callback();
        lock.lock();
        const auto now = std::chrono::steady_clock::now();
        // With a 10 ms period, a tick due at 100 that ends at 125 is next due at 130.
        while (next <= now) {
            next += period;
        }
    }
}
