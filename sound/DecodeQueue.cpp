/*
 * Runs queued decodings on one worker thread, which the first Add starts. The mutex guards the
 * waiting list, the stopping flag and the result of each queued job, but is released while a
 * decoding runs. Both the worker and Take wait on the same condition, so each change notifies all
 * of them.
 */
#include "sound/DecodeQueue.h"

#include <cstdlib>
#include <system_error>

struct DecodeJob {
    ~DecodeJob() { std::free(pcm.data); } // PCM nobody took

    PendingDecode decode;
    PcmFormat pcm;
    bool done = false;
};

DecodeQueue::~DecodeQueue()
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
}

std::shared_ptr<DecodeJob> DecodeQueue::Add(PendingDecode decode)
{
    auto job = std::make_shared<DecodeJob>();
    job->decode = std::move(decode);
    if (!worker.joinable()) {
        try {
            worker = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No worker exists here to share the job with, so it is filled without the lock.
            job->decode(job->pcm);
            job->done = true;
            return job;
        }
    }
    {
        std::lock_guard<std::mutex> guard(mutex);
        waiting.push_back(job);
    }
    changed.notify_all();
    return job;
}

bool DecodeQueue::IsDone(const DecodeJob& job)
{
    std::lock_guard<std::mutex> guard(mutex);
    return job.done;
}

PcmFormat DecodeQueue::Take(DecodeJob& job)
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&job] { return job.done; });
    PcmFormat pcm = job.pcm;
    // Emptied so that the job's destructor does not free the PCM just handed over.
    job.pcm = PcmFormat();
    return pcm;
}

void DecodeQueue::Clear()
{
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (const std::shared_ptr<DecodeJob>& job : waiting) {
            // Done with empty PCM: a Take waiting for this job returns instead of waiting for
            // ever.
            job->done = true;
        }
        waiting.clear();
    }
    changed.notify_all();
}

void DecodeQueue::Run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (stopping) {
            return;
        }
        // This reference keeps the job alive through the unlocked decoding, even if the caller
        // lets go of it.
        std::shared_ptr<DecodeJob> job = waiting.front();
        waiting.pop_front();
        lock.unlock();
        PcmFormat pcm;
        job->decode(pcm);
        job->decode = nullptr; // the file copy goes at once
        lock.lock();
        job->pcm = pcm;
        job->done = true;
        changed.notify_all();
    }
}
