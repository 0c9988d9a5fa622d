#pragma once

#include "sound/Sample.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class PeriodicTimer;
class SampleStream;

// A sample whose buffer is a one-second ring, played looping while a 100 ms timer on its own thread writes
// freshly decoded PCM into the stretch already played. The stream starts again at its end, so it loops
// for ever.
class StreamingSample : public Sample
{
public:
    // Test seam: how PlayLooped gets its refill timer. Manual installs none: the test calls OnTimer.
    enum class TimerMode { Periodic, Manual, ResolutionFails, StartFails };
    static void SetTimerMode(TimerMode mode);

    StreamingSample(const String& name, const String& fileName, int flags, SampleStream* stream,
                    std::unique_ptr<AudioBuffer> buffer);
    ~StreamingSample() override; // the timer is dead and no refill runs before the buffer and stream go

    void Play() override; // not provided for streams
    void Stop() override; // returns after a running refill has finished; the stream keeps its position
    void PlayLooped() override;

    // One refill, on the timer's thread.
    static void OnTimer(StreamingSample* sample);

    int GetRingSize() const { return ringSize; }
    unsigned GetWritePosition() const { return writePosition; }
    bool IsTimerRunning() const { return timerRunning; }

private:
    static constexpr int TransferBytes = 4096;

    void StartTimer();
    void EndTimer(); // kills the timer and waits for a running refill
    void Refill();
    bool CopyToRing(int bytes);

    std::unique_ptr<SampleStream> stream;
    int ringSize = 0;
    std::atomic<int32_t> busy = 0;
    std::unique_ptr<PeriodicTimer> timer;
    bool timerRunning = false;
    unsigned writePosition = 0;
    std::array<uint8_t, TransferBytes> transfer{};
};
