/*
 * Checks how a streamed sample keeps its ring buffer filled ahead of the play cursor. Most tests
 * load a stream, start it looped, move the cursor by pulling the mix and run the timer callback by
 * hand, then compare the write position or the ring's bytes with a separate decode of the same
 * file. Fake streams chosen by file extension stand in where a test needs a slow refill or a tiny
 * ring. One test runs the real timer and follows the refills through the shared event list and
 * flag; the last two drive the Ogg stream directly and read the log.
 */
#include "engine/Factories.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/os/MessageBox.h"
#include "sound/OggLoader.h"
#include "sound/OggStream.h"
#include "sound/PcmFormat.h"
#include "sound/Sample.h"
#include "sound/SampleStream.h"
#include "tests/sound/SoundFiles.h"
#include "tests/sound/SoundTest.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// What the slow stream went through, in order, kept apart from the stream so it outlives it.
std::mutex eventsMutex;
// Written by the refilling thread and read by the test, so it is touched only under eventsMutex.
std::vector<std::string> events;
// True only while a SlowStream refill is running; atomic, so the test can poll it without the
// lock.
std::atomic<bool> refilling = false;

void Record(const std::string& event)
{
    std::lock_guard<std::mutex> guard(eventsMutex);
    events.push_back(event);
}

// Returns a copy, so the caller can inspect it while later events are still being recorded.
std::vector<std::string> Events()
{
    std::lock_guard<std::mutex> guard(eventsMutex);
    return events;
}

// A mono 16-bit stream for the files of one extension, made up rather than decoded.
class FakeStream : public SampleStream
{
public:
    // Keeps the pointer, not the text, so the extension must outlive the stream; the subclasses
    // pass literals.
    FakeStream(const char* extension, int rate) : extension(extension), rate(rate) {}
    // The name alone decides, so a test can load "music\\hum.tiny" without writing such a file.
    bool CanLoad(const char* fileName) override { return String(fileName).ends_with(extension); }
    bool Create(const char*, PcmFormat& out) override
    {
        out.rate = rate;
        out.bits = 16;
        out.channels = 1;
        return true;
    }
    bool Close() override { return true; }

private:
    const char* extension;
    int rate;
};

// Its refill takes longer than a timer period.
class SlowStream : public FakeStream
{
public:
    SlowStream() : FakeStream(".slow", 22050) {}
    ~SlowStream() override { Record("destroyed"); }
    // The end is recorded before the flag drops, so whoever sees refilling go false also finds
    // "refill ends" in the list. Were the two swapped, a test could see the refill over but its
    // event missing.
    int Refill(void* buffer, int length) override
    {
        refilling = true;
        Record("refill begins");
        std::this_thread::sleep_for(150ms);
        std::memset(buffer, ++refills, size_t(length));
        Record("refill ends");
        refilling = false;
        return length;
    }

private:
    int refills = 0;
};

FactoryRegistrar<SampleStreamFactory, SlowStream> registrar("SlowStream");

// At 1000 Hz its ring of 2000 bytes is smaller than one decoded chunk.
class TinyStream : public FakeStream
{
public:
    TinyStream() : FakeStream(".tiny", 1000) {}
    int Refill(void* buffer, int length) override
    {
        // Any value but zero would do: a chunk that reached the ring would stand out against its
        // silent zeros.
        std::memset(buffer, 0x7f, size_t(length));
        return length;
    }
};

FactoryRegistrar<SampleStreamFactory, TinyStream> tinyRegistrar("TinyStream");

class StreamingSampleTest : public SoundTest
{
protected:
    void TearDown() override
    {
        // The hook may hold a reference to a local of the finished test, so it goes before the
        // base teardown runs any more engine code.
        SetMessageBoxHook(nullptr);
        SoundTest::TearDown();
    }

    // The streamed sample loaded under the name (the first instance; the others are plain duplicates).
    StreamingSample* LoadStream(const char* fileName)
    {
        // These checks do not stop the test; on failure the result may be null, so callers assert
        // on it before use.
        EXPECT_TRUE(SampleManager::Instance()->Load("music", fileName, Sample::StreamFlag | Sample::VolumeFlag));
        const std::vector<Sample*> instances = SampleManager::Instance()->GetInstances("music");
        EXPECT_EQ(instances.size(), 5u);
        return instances.empty() ? nullptr : dynamic_cast<StreamingSample*>(instances[0]);
    }

    // Ring bytes written by one manual tick.
    static int Tick(StreamingSample* sample)
    {
        const unsigned before = sample->GetWritePosition();
        StreamingSample::OnTimer(sample);
        // Adding the ring size first keeps the unsigned difference from going below zero when the
        // position wraps: from 43000 to 1000 in a ring of 44100 gives (1000 + 44100 - 43000) %
        // 44100 = 2100. A write of exactly one whole ring would read as 0.
        return int((sample->GetWritePosition() + unsigned(sample->GetRingSize()) - before) %
                   unsigned(sample->GetRingSize()));
    }

    // A range that crosses the ring's end comes back as two regions, joined here in playing order;
    // otherwise the second is null.
    static std::string RingBytes(StreamingSample* sample, int offset, int bytes)
    {
        AudioBuffer::Regions regions;
        EXPECT_EQ(sample->GetBuffer()->Lock(offset, bytes, regions), AudioResult::Ok);
        std::string copy(reinterpret_cast<char*>(regions.first), size_t(regions.firstBytes));
        if (regions.second) {
            copy.append(reinterpret_cast<char*>(regions.second), size_t(regions.secondBytes));
        }
        sample->GetBuffer()->Unlock(regions);
        return copy;
    }

    // Vorbis is lossy, so the expected bytes come from decoding the file, not from the sine that
    // went in. The decoder's buffer is released with free once copied.
    static std::string Decoded(const std::string& file)
    {
        PcmFormat out;
        OggLoader::Decode(reinterpret_cast<const uint8_t*>(file.data()), int(file.size()), "expected", out);
        std::string pcm(reinterpret_cast<char*>(out.data), size_t(out.bytes));
        std::free(out.data);
        return pcm;
    }

    // Polls for about a second at most. The 5 ms step is short against the 150 ms refill, so a
    // true result leaves the caller most of that refill to act in.
    static bool WaitForRefill()
    {
        for (int i = 0; i < 200 && !refilling; ++i) {
            std::this_thread::sleep_for(5ms);
        }
        return refilling;
    }
};

// One second of mono is 22050 * 2 = 44100 bytes. Its tick is limited by the free room, the stereo
// one by a budget of 40000 bytes. Both may overshoot by less than 4096, as a tick stops only after
// a chunk has reached the limit. Five seconds of sound keep the stream's end out of the way.
TEST_F(StreamingSampleTest, RingHoldsOneSecondAndATickStaysWithinItsBudget)
{
    WriteLoose("music/mono.ogg", OggFile(22050, 1, SinePcm(22050, 1, 5 * 22050)));
    StreamingSample* mono = LoadStream("music\\mono.ogg");
    ASSERT_NE(mono, nullptr);
    mono->PlayLooped();
    EXPECT_EQ(mono->GetRingSize(), 44100);
    EXPECT_EQ(mono->GetWritePosition(), 30000u);
    // Cursor 0, writing at 30000: 14100 free less the guarded quarter of 11025.
    const int written = Tick(mono);
    EXPECT_GE(written, 3075);
    EXPECT_LT(written, 3075 + 4096);
    // Nothing was pulled in between, so the cursor stands still and the first tick has used up the
    // room.
    EXPECT_EQ(Tick(mono), 0);
    // Both files load under the name "music", and LoadStream expects exactly five instances there.
    SampleManager::Instance()->RemoveAllSamples();

    WriteLoose("music/stereo.ogg", OggFile(44100, 2, SinePcm(44100, 2, 5 * 44100)));
    StreamingSample* stereo = LoadStream("music\\stereo.ogg");
    ASSERT_NE(stereo, nullptr);
    stereo->PlayLooped();
    EXPECT_EQ(stereo->GetRingSize(), 176400);
    const int capped = Tick(stereo);
    EXPECT_GE(capped, 40000);
    EXPECT_LT(capped, 40000 + 4096);
    EXPECT_EQ(LogCount("OggStream::Create: music\\stereo.ogg"), 1);
    // One for each PlayLooped, mono and stereo.
    EXPECT_EQ(LogCount("oggtimer installed"), 2);
}

TEST_F(StreamingSampleTest, StreamShorterThanATickLoopsWithoutAGap)
{
    const std::string file = OggFile(22050, 1, SinePcm(22050, 1, 1000));
    const std::string pcm = Decoded(file);
    ASSERT_EQ(pcm.size(), 2000u);
    WriteLoose("music/short.ogg", file);
    StreamingSample* sample = LoadStream("music\\short.ogg");
    ASSERT_NE(sample, nullptr);
    sample->PlayLooped();
    const unsigned start = sample->GetWritePosition();
    std::string expected;
    for (int tick = 0; tick < 5; ++tick) {
        Pull(4000); // the cursor moves 4000 bytes on, twice what a tick writes
        // One tick writes one whole pass of the stream, 1000 frames of 2 bytes, although there is
        // room for more.
        EXPECT_EQ(Tick(sample), 2000);
        expected += pcm;
    }
    // Five passes make 10000 bytes, which must lie back to back from the first write position; a
    // gap or a repeated piece would shift everything after it.
    EXPECT_EQ(RingBytes(sample, int(start), int(expected.size())), expected);
}

TEST_F(StreamingSampleTest, StopAndPlayLoopedContinueTheStream)
{
    const std::string file = OggFile(22050, 1, SinePcm(22050, 1, 2 * 22050));
    const std::string pcm = Decoded(file);
    WriteLoose("music/theme.ogg", file);
    StreamingSample* sample = LoadStream("music\\theme.ogg");
    ASSERT_NE(sample, nullptr);
    sample->PlayLooped();
    const int first = Tick(sample);
    Pull(10000);
    sample->Stop();
    EXPECT_FALSE(sample->IsPlaying());
    EXPECT_FALSE(sample->IsTimerRunning());
    EXPECT_EQ(LogCount("oggtimer deinstalled"), 1);

    sample->PlayLooped();
    const int cursor = sample->GetBuffer()->GetPlayCursor();
    // A restart places the writing 30000 bytes ahead of the cursor, wherever that stopped: cursor
    // 10000 gives 40000, cursor 20000 wraps to 5900.
    EXPECT_EQ(sample->GetWritePosition(), unsigned(cursor + 30000) % 44100u);
    // Read before the tick, which moves it on.
    const unsigned resumed = sample->GetWritePosition();
    const int second = Tick(sample);
    ASSERT_GT(second, 0);
    // The ring position was set anew but the decoder was not rewound: the second tick's bytes
    // follow directly on the first's in the decoded sound.
    EXPECT_EQ(RingBytes(sample, int(resumed), second), pcm.substr(size_t(first), size_t(second)));
}

TEST_F(StreamingSampleTest, SinglePlayIsRefusedAndTimerFailuresLeaveTheRingPlaying)
{
    WriteLoose("music/theme.ogg", OggFile(22050, 1, SinePcm(22050, 1, 22050)));
    StreamingSample* sample = LoadStream("music\\theme.ogg");
    ASSERT_NE(sample, nullptr);
    std::vector<std::string> boxes;
    // The hook catches the text so that it can be compared; boxes must live until TearDown or the
    // last call that can show a box.
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    sample->Play();
    EXPECT_EQ(boxes, (std::vector<std::string>{"StreamingSample::Play noch nicht implementiert!"}));
    EXPECT_FALSE(sample->IsPlaying());

    const struct {
        StreamingSample::TimerMode mode;
        const char* line;
    } failures[] = {{StreamingSample::TimerMode::ResolutionFails, "***ERROR: timeBeginPeriod error"},
                    {StreamingSample::TimerMode::StartFails, "***ERROR: timeSetEvent error"}};
    for (const auto& failure : failures) {
        StreamingSample::SetTimerMode(failure.mode);
        sample->PlayLooped();
        EXPECT_TRUE(sample->IsPlaying());
        EXPECT_FALSE(sample->IsTimerRunning());
        EXPECT_EQ(LogCount(failure.line), 1);
        // Stopped between rounds, so the next PlayLooped starts the timer afresh under the other
        // failure mode.
        sample->Stop();
    }
    EXPECT_EQ(LogCount("oggtimer installed"), 0);
}

TEST_F(StreamingSampleTest, AChunkTheRingCannotTakeEndsTheTickUnwritten)
{
    StreamingSample* sample = LoadStream("music\\hum.tiny");
    ASSERT_NE(sample, nullptr);
    sample->PlayLooped();
    ASSERT_EQ(sample->GetRingSize(), 2000);
    Pull(22050); // the cursor half way round, so the tick has room
    // Half the ring is 1000 bytes, less than the chunk, so the tick gives up without moving the
    // write position.
    EXPECT_EQ(Tick(sample), 0);
    EXPECT_EQ(RingBytes(sample, 0, 2000), std::string(2000, '\0'));
}

TEST_F(StreamingSampleTest, StopAndDestructionWaitForARunningRefill)
{
    // Set before PlayLooped, which starts the timer; from then on refills run beside the test.
    StreamingSample::SetTimerMode(StreamingSample::TimerMode::Periodic);
    {
        std::lock_guard<std::mutex> guard(eventsMutex);
        // The list outlives each stream, so events of an earlier run in the same process would
        // otherwise remain.
        events.clear();
    }
    StreamingSample* sample = LoadStream("music\\theme.slow");
    ASSERT_NE(sample, nullptr);
    sample->PlayLooped();
    ASSERT_TRUE(sample->IsTimerRunning());
    // Makes sure Stop is called in the middle of a refill; without it the checks below could pass
    // with nothing to wait for.
    ASSERT_TRUE(WaitForRefill());
    sample->Stop();
    EXPECT_FALSE(refilling);
    const std::vector<std::string> stopped = Events();
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(stopped.back(), "refill ends");
    // Its timer is gone, and a killed timer calls nothing more: no tick after Stop.
    EXPECT_FALSE(sample->IsTimerRunning());

    // Destroyed mid-refill: the refill finishes before the stream and the ring go (the address sanitizer
    // would catch a later touch).
    Pull(20000);
    sample->PlayLooped();
    ASSERT_TRUE(WaitForRefill());
    SampleManager::Instance()->RemoveAllSamples();
    const std::vector<std::string> destroyed = Events();
    // Guards the index size() - 2 below, which would wrap round on a shorter list.
    ASSERT_GE(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[destroyed.size() - 2], "refill ends");
    EXPECT_EQ(destroyed.back(), "destroyed");
}

TEST_F(StreamingSampleTest, RefillErrorsReachTheLogOnlyFromTheMainThread)
{
    std::string file = OggFile(22050, 1, SinePcm(22050, 1, 8 * 22050));
    // Damages 64 bytes three quarters of the way in, far behind the headers, so Open still
    // succeeds and the fault shows only while refilling. XOR with a nonzero value changes every
    // byte it touches.
    for (size_t i = file.size() * 3 / 4; i < file.size() * 3 / 4 + 64; ++i) {
        file[i] = char(file[i] ^ 0x5a);
    }
    auto* copy = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(copy, file.data(), file.size());
    OggStream stream;
    PcmFormat format;
    ASSERT_TRUE(stream.Open(copy, int(file.size()), "test.ogg", format));
    std::thread refiller([&stream] {
        char block[4096];
        // Asks for 200 * 4096 = 819200 bytes, more than the 8 * 44100 = 352800 of sound, to get
        // past the damaged place.
        for (int i = 0; i < 200; ++i) {
            stream.Refill(block, sizeof(block));
        }
    });
    refiller.join();
    // The thread has ended, yet nothing is logged: the error is only kept until the main thread's
    // Update reports it.
    EXPECT_EQ(LogCount("Oggstream::Refill not ok"), 0);
    SoundEngine::Instance()->Update(0.0f);
    EXPECT_EQ(LogCount("***ERROR: Oggstream::Refill not ok (-3)!"), 1);
}

} // namespace

// A stream of headers only ends on every refill; that it stays silent is said once, naming the file.
TEST_F(StreamingSampleTest, AStreamWithoutSoundSaysSoOnceNamingItsFile)
{
    // With no PCM, the encoder's first write is already the empty one that ends the stream.
    std::string file = OggFile(22050, 1, "");
    auto* copy = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(copy, file.data(), file.size());
    OggStream stream;
    PcmFormat format;
    ASSERT_TRUE(stream.Open(copy, int(file.size()), "music\\silent.ogg", format));
    char block[4096];
    for (int i = 0; i < 20; ++i) {
        // Zero on each of the 20 calls, while the log line is counted once after Update.
        EXPECT_EQ(stream.Refill(block, sizeof(block)), 0);
    }
    SoundEngine::Instance()->Update(0.0f);
    EXPECT_EQ(LogCount("***ERROR: OggStream: <music\\silent.ogg> holds no sound: the stream stays silent"), 1);
}
