#pragma once

#include "engine/Singleton.h"

#include <functional>
#include <thread>

// Writes to the disk on a thread of its own, one write at a time, so that the main thread does not wait for
// the disk (a flush to it and a rename cost milliseconds). A write logs only through DeferError. Whoever reads
// or writes the file a write replaces, and whoever ends what the file belongs to, waits for it first.
class BackgroundWrite : public Singleton<BackgroundWrite>
{
public:
    ~BackgroundWrite() override;

    // Waits for the write under way, then starts this one; where no thread can start, writes at once.
    void Start(std::function<void()> write);
    // Main thread: waits for the write under way, if any, and logs what it logged.
    void Wait();

private:
    std::thread thread;
};
