#pragma once

#include "sound/PcmFormat.h"
#include "sound/SampleLoader.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

// One added decoding; defined with the queue.
struct DecodeJob;

// Decodes loaded sounds on a thread of its own, one after another in the order they were added, so that a
// level's sounds decode while the rest of it loads and plays.
class DecodeQueue
{
public:
    DecodeQueue() = default;
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;
    ~DecodeQueue(); // waits for the decoding under way; what has not started is dropped

    // Without a thread of its own the decoding runs at once.
    std::shared_ptr<DecodeJob> Add(PendingDecode decode);
    bool IsDone(const DecodeJob& job);
    // Waits until the job is done and hands its PCM over (malloc'ed, the caller's to free); a dropped
    // job gives none.
    PcmFormat Take(DecodeJob& job);
    // Drops every job not yet started.
    void Clear();

private:
    void Run();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<DecodeJob>> waiting;
    bool stopping = false;
    std::thread worker;
};
