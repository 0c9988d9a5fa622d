#pragma once

#include "engine/Singleton.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Writes a file on a thread of its own, one write at a time, so that the main thread does not wait for the
// disk (a flush to it and a rename cost milliseconds). The file layer waits for the write before the main
// thread opens, replaces, renames or removes that file, so that a reader finds the whole new file and a later
// save of it lands after it; the end of the process waits too. A write logs only through
// DeferError, which the wait writes out.
class BackgroundWrite : public Singleton<BackgroundWrite>
{
public:
    ~BackgroundWrite() override;

    // Waits for the write under way, then starts write, which replaces the named file; where no thread can
    // start, writes at once.
    void Start(const char* name, std::function<void()> write);
    // The same for a write that replaces the named files together (a savegame and its picture).
    void Start(const std::vector<std::string>& names, std::function<void()> write);
    // On the thread that started the write: waits for it when it writes the named file or has ended (which
    // costs nothing and logs what it logged). Nothing on any other thread.
    void WaitFor(const char* name);
    // True while a write is under way; once it has ended, logs what it logged.
    bool IsWriting();
    // Waits for the write under way, whatever its file, and logs what it logged: as the end of the process
    // does, for a game taken down inside a process that goes on (a test's).
    void Wait();

private:
    std::function<void()> job;
    std::thread thread;
    std::thread::id starter;
    std::vector<std::string> paths; // of the files under way, absolute
    std::atomic<bool> ended{false};
};
