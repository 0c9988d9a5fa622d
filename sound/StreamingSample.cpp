/*
 * Keeps a looping ring buffer supplied with decoded sound while it plays. PlayLooped starts the
 * buffer, sets the write position ahead of the play cursor and starts a periodic timer; a tick
 * goes through OnTimer to Refill, which takes chunks from the stream and copies them into the
 * ring. The timer's thread uses ringSize and writePosition without a lock, so both are set before
 * the timer starts. The buffer and the stream may go only after EndTimer.
 */
#include "sound/StreamingSample.h"

#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/os/PeriodicTimer.h"
#include "sound/SampleStream.h"
#include "sound/SoundEngine.h"

#include <cstring>

namespace
{

constexpr int StartOffset = 30000; // bytes ahead of the play cursor where writing starts
constexpr int TickBudget = 40000;  // bytes written per tick at most (plus the last chunk's overshoot)
constexpr int PeriodMilliseconds = 100;

StreamingSample::TimerMode timerMode = StreamingSample::TimerMode::Periodic;

} // namespace

void StreamingSample::SetTimerMode(TimerMode mode)
{
    timerMode = mode;
}

StreamingSample::StreamingSample(const String& name, const String& fileName, int flags, SampleStream* stream,
                                 std::unique_ptr<AudioBuffer> buffer)
    : Sample(name, fileName, flags, std::move(buffer)), stream(stream)
{
}

StreamingSample::~StreamingSample()
{
    EndTimer();
    if (buffer && buffer->IsPlaying()) {
        buffer->Stop();
    }
    buffer.reset();
    stream.reset();
}

void StreamingSample::Play()
{
    if (SoundEngine::Instance()->IsEnabled()) {
        DebugMessageBox("StreamingSample::Play noch nicht implementiert!");
    }
}

void StreamingSample::Stop()
{
    if (buffer && buffer->IsPlaying()) {
        buffer->Stop();
    }
    EndTimer();
}

void StreamingSample::PlayLooped()
{
    if (!buffer || !SoundEngine::Instance()->IsEnabled()) {
        return;
    }
    // A second start while the ring is refilled already would leave a timer behind.
    if (timerRunning) {
        return;
    }
    ringSize = buffer->GetSize();
    buffer->Play(true);
    // The first tick reads this, so it comes before StartTimer. The modulo wraps it: with a ring
    // of 176400 bytes and the cursor at 160000, 190000 becomes 13600.
    writePosition = unsigned(buffer->GetPlayCursor() + StartOffset) % unsigned(ringSize);
    StartTimer();
}

void StreamingSample::OnTimer(StreamingSample* sample)
{
    if (!sample->buffer || sample->ringSize == 0) {
        return;
    }
    // A tick that comes while another still refills is dropped, so two never share transfer and
    // writePosition.
    if (sample->busy.exchange(1) != 0) {
        return;
    }
    sample->Refill();
    sample->busy.exchange(0);
}

void StreamingSample::StartTimer()
{
    if (timerMode == TimerMode::ResolutionFails || !PeriodicTimer::BeginResolution(PeriodMilliseconds)) {
        DebugError("timeBeginPeriod error\n");
        return;
    }
    busy.exchange(0);
    timerRunning = false;
    // Manual counts as started without a timer object; StartFails stays false and takes the
    // failure path, which gives the timer resolution back.
    bool started = timerMode == TimerMode::Manual;
    if (timerMode == TimerMode::Periodic) {
        timer = std::make_unique<PeriodicTimer>();
        started = timer->Start(PeriodMilliseconds, [this] { OnTimer(this); });
    }
    if (!started) {
        timer.reset();
        PeriodicTimer::EndResolution(PeriodMilliseconds);
        DebugError("timeSetEvent error\n");
        return;
    }
    DebugPrint("oggtimer installed\n");
    timerRunning = true;
}

void StreamingSample::EndTimer()
{
    if (timerRunning) {
        timer.reset(); // joins a running refill; no tick starts afterwards
        PeriodicTimer::EndResolution(PeriodMilliseconds);
        timerRunning = false;
    }
    FlushDeferredLog();
    DebugPrint("oggtimer deinstalled\n");
}

void StreamingSample::Refill()
{
    // Bytes from the write position forward to the play cursor. With a ring of 176400, the cursor
    // at 10000 and the write position at 40000, -30000 wraps to 146400; less a quarter that is
    // 102300, cut to 40000, which takes ten chunks of 4096.
    int free = buffer->GetPlayCursor() - int(writePosition);
    if (free < 0) {
        free += ringSize;
    }
    free -= ringSize / 4; // the quarter just behind the play cursor is never written
    if (free > TickBudget) {
        free = TickBudget;
    }
    while (free > 0) {
        const int bytes = stream->Refill(transfer.data(), TransferBytes);
        if (bytes <= 0 || !CopyToRing(bytes)) {
            return;
        }
        // Moves only after a copy, so a failed lock leaves the position as it was for the next
        // tick.
        writePosition = (writePosition + unsigned(bytes)) % unsigned(ringSize);
        free -= bytes;
    }
}

// False when the ring cannot be locked: the tick then ends without writing.
bool StreamingSample::CopyToRing(int bytes)
{
    AudioBuffer::Regions regions;
    if (buffer->Lock(int(writePosition), bytes, regions) != AudioResult::Ok) {
        return false;
    }
    std::memcpy(regions.first, transfer.data(), size_t(regions.firstBytes));
    // A chunk that crosses the ring's end has a second region, filled with the bytes after those
    // of the first.
    if (regions.second) {
        std::memcpy(regions.second, transfer.data() + regions.firstBytes, size_t(regions.secondBytes));
    }
    buffer->Unlock(regions);
    return true;
}
