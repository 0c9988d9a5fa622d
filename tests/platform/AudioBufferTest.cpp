/*
 * Drives the mixer sample by sample: the device is opened in Pulled mode, so output exists only
 * when a test asks for it and the expected samples and cursors can be exact. The fixture's Make
 * creates a buffer and fills it through Lock and Unlock, Play starts it, and PullLeft mixes the
 * next frames and moves the playing buffers on. Offsets, sizes and cursors are in bytes while
 * pulls count frames, so a mono 16-bit cursor is twice the frames played. The open mode is shared
 * by the whole process and has to be set before Open and put back afterwards.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Both controls are on by default so that tests can change volume and frequency; a buffer made
// with flags 0 answers those calls with ControlNotEnabled.
constexpr unsigned AllControls = AudioBuffer::VolumeControl | AudioBuffer::FrequencyControl;
const AudioFormat Mono44k{1, 44100, 16};

// A pulled device: the mix is produced only when a test asks for it.
class AudioBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before Open, which works according to the mode in force when it is called.
        AudioDevice::SetOpenMode(AudioDevice::OpenMode::Pulled);
        AudioResult result;
        device = AudioDevice::Open(result);
        ASSERT_TRUE(device);
    }
    // The mode outlives the fixture. Without this, a later test in the same process that expects
    // real output would get a pulled device.
    void TearDown() override { AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output); }

    // The buffer size is passed in bytes: 100 samples make 200. Stereo samples are interleaved, so
    // two values form one frame. A failed creation is reported but not fatal here, and the caller
    // then gets null.
    std::unique_ptr<AudioBuffer> Make(const std::vector<int16_t>& samples, const AudioFormat& format = Mono44k,
                                      unsigned flags = AllControls)
    {
        AudioResult result;
        auto buffer = device->CreateBuffer(format, int(samples.size() * sizeof(int16_t)), flags, result);
        EXPECT_EQ(result, AudioResult::Ok);
        if (buffer) {
            Write(*buffer, 0, samples);
        }
        return buffer;
    }

    // The offset is in bytes and the range may run past the end of the buffer, in which case the
    // rest goes to its start. The ASSERT macros leave only this helper, not the calling test.
    static void Write(AudioBuffer& buffer, int offset, const std::vector<int16_t>& samples)
    {
        AudioBuffer::Regions regions;
        ASSERT_EQ(buffer.Lock(offset, int(samples.size() * sizeof(int16_t)), regions), AudioResult::Ok);
        const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
        std::memcpy(regions.first, bytes, size_t(regions.firstBytes));
        // Null when the range fits before the end of the buffer; the first copy was then the whole
        // write.
        if (regions.second) {
            std::memcpy(regions.second, bytes + regions.firstBytes, size_t(regions.secondBytes));
        }
        ASSERT_EQ(buffer.Unlock(regions), AudioResult::Ok);
    }

    // Left channel of the next frames; mono buffers must sound the same on both channels.
    std::vector<int16_t> PullLeft(int frames)
    {
        // Pull delivers interleaved stereo whatever the format of the buffers, hence two samples
        // per frame.
        std::vector<int16_t> stereo(size_t(frames) * 2);
        device->Pull(stereo.data(), frames);
        std::vector<int16_t> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            left[size_t(i)] = stereo[size_t(2 * i)];
            EXPECT_EQ(stereo[size_t(2 * i)], stereo[size_t(2 * i + 1)]) << "frame " << i;
        }
        return left;
    }

    // Counts non-zero samples, so it measures a sound's length only if the source itself holds no
    // zeros.
    static int AudibleFrames(const std::vector<int16_t>& samples)
    {
        return int(std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
    }

    // Frame i holds 10 * (i + 1), so ramp[30] is 310. Starting at 10 keeps the first frame
    // distinct from silence, and distinct values show exactly which frame was heard. The values
    // fit int16_t up to 3276 frames.
    static std::vector<int16_t> Ramp(int frames)
    {
        std::vector<int16_t> ramp(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            ramp[size_t(i)] = int16_t(10 * (i + 1));
        }
        return ramp;
    }

    std::unique_ptr<AudioDevice> device;
};

// The pull asks for 50 frames more than the sound has: those must be silent, and the cursor must
// be back at 0 so that another Play starts from the beginning.
TEST_F(AudioBufferTest, OneShotStopsAtItsEndAndRewinds)
{
    auto buffer = Make(std::vector<int16_t>(100, 1000));
    buffer->Play(false);
    const auto out = PullLeft(150);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[99], 1000);
    EXPECT_EQ(AudibleFrames(out), 100);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPlayCursor(), 0);
}

// 250 frames are two full passes and half of a third, so the cursor ends at frame 50, byte 100.
TEST_F(AudioBufferTest, LoopWrapsWithoutGap)
{
    const auto ramp = Ramp(100);
    auto buffer = Make(ramp);
    buffer->Play(true);
    const auto out = PullLeft(250);
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(out[size_t(i)], ramp[size_t(i % 100)]) << "frame " << i;
    }
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_TRUE(buffer->IsLooping());
    EXPECT_EQ(buffer->GetPlayCursor(), 50 * 2);
}

// Frames pulled while the buffer is stopped are silent and do not move its cursor: it stays at
// byte 60, and the next Play continues with ramp[30].
TEST_F(AudioBufferTest, StopPausesAndPlayResumesAtTheCursor)
{
    const auto ramp = Ramp(100);
    auto buffer = Make(ramp);
    buffer->Play(false);
    PullLeft(30);
    buffer->Stop();
    EXPECT_EQ(AudibleFrames(PullLeft(20)), 0);
    EXPECT_EQ(buffer->GetPlayCursor(), 30 * 2);
    buffer->Play(false);
    EXPECT_EQ(PullLeft(1)[0], ramp[30]);
    // Moving the cursor of a playing buffer takes effect with the next pull, without another Play.
    ASSERT_EQ(buffer->SetPlayCursor(0), AudioResult::Ok);
    EXPECT_EQ(PullLeft(1)[0], ramp[0]);
}

// The gain is 10^(volume / 2000): -602 gives about 0.5, so 20000 becomes roughly 10001, within the
// tolerance of 10. At -10000 the result would be 0.2, which is silence in 16 bits.
TEST_F(AudioBufferTest, VolumeInHundredthsOfDecibel)
{
    struct Case {
        int volume;
        double gain;
    };
    for (const Case c : {Case{0, 1.0}, Case{-602, 0.5}, Case{-2000, 0.1}, Case{-10000, 0.0}}) {
        auto buffer = Make(std::vector<int16_t>(10, 20000));
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
        EXPECT_EQ(buffer->GetVolume(), c.volume);
        buffer->Play(false);
        EXPECT_NEAR(PullLeft(1)[0], 20000 * c.gain, 10.0) << "volume " << c.volume;
    }
}

// The expected length is source frames * 44100 / playback rate: 200 frames played at 88200 last
// 100 output frames, and at 22050 they last 400.
TEST_F(AudioBufferTest, FrequencyAndFormatRateSetTheDuration)
{
    struct Case {
        int rate;
        int frequency; // 0 keeps the format's rate
        int outputFrames;
    };
    for (const Case c :
         {Case{44100, 88200, 100}, Case{44100, 22050, 400}, Case{22050, 0, 400}, Case{22050, 44100, 200}}) {
        auto buffer = Make(std::vector<int16_t>(200, 1000), AudioFormat{1, c.rate, 16});
        ASSERT_EQ(buffer->SetFrequency(c.frequency), AudioResult::Ok);
        EXPECT_EQ(buffer->GetFrequency(), c.frequency == 0 ? c.rate : c.frequency);
        buffer->Play(false);
        // The pull is longer than the longest case, so each sound ends inside it and the count is
        // its full length.
        EXPECT_EQ(AudibleFrames(PullLeft(1000)), c.outputFrames) << c.rate << " Hz at " << c.frequency;
    }
}

// At half the output rate the source position moves by half a frame per output frame: 0, 0.5, 1,
// 1.5. The positions between two frames give their average, such as 500 between 0 and 1000.
TEST_F(AudioBufferTest, HalfSpeedInterpolatesBetweenFrames)
{
    auto buffer = Make({0, 1000, 2000});
    buffer->SetFrequency(22050);
    buffer->Play(false);
    const auto out = PullLeft(4);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 500, 1000, 1500}));
}

// A duplicate takes over the volume set at the time of duplication and goes its own way after
// that. The samples stay common: the 8000 written through the original is heard from the
// duplicate, at full volume because only the duplicate was set back to 0.
TEST_F(AudioBufferTest, DuplicatesShareMemoryButNotState)
{
    auto original = Make(std::vector<int16_t>(50, 1000));
    original->SetVolume(-602);
    auto duplicate = original->Duplicate();
    EXPECT_EQ(duplicate->GetVolume(), -602);
    EXPECT_EQ(duplicate->GetSize(), original->GetSize());

    Write(*original, 0, std::vector<int16_t>(50, 8000));
    duplicate->SetVolume(0);
    original.reset(); // the memory lives on in the duplicate
    duplicate->Play(false);
    const auto out = PullLeft(60);
    EXPECT_EQ(out[0], 8000);
    EXPECT_EQ(AudibleFrames(out), 50);
}

// The second buffer is silenced so that the output shows the first one alone. A silent buffer
// still advances: after the last pull the first stands at frame 41 and the second at frame 1.
TEST_F(AudioBufferTest, DuplicatesPlayWithTheirOwnCursorAndVolume)
{
    const auto ramp = Ramp(100);
    auto first = Make(ramp);
    auto second = first->Duplicate();
    second->SetVolume(-10000);
    first->Play(false);
    PullLeft(40);
    second->Play(false);
    EXPECT_EQ(PullLeft(1)[0], ramp[40]);
    EXPECT_EQ(first->GetPlayCursor(), 41 * 2);
    EXPECT_EQ(second->GetPlayCursor(), 1 * 2);
}

// The refused values lie just outside the limits. A refusal must leave the earlier settings in
// force, which is checked both through the getters and by ear: 20000 at -602 comes out near 10000.
TEST_F(AudioBufferTest, RefusedChangesLeaveVolumeAndFrequency)
{
    auto buffer = Make(std::vector<int16_t>(10, 20000));
    ASSERT_EQ(buffer->SetVolume(-602), AudioResult::Ok);
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::BadArgument);
    EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::BadArgument);
    EXPECT_EQ(buffer->SetFrequency(99), AudioResult::BadArgument);
    EXPECT_EQ(buffer->SetFrequency(100001), AudioResult::BadArgument);
    EXPECT_EQ(buffer->GetVolume(), -602);
    EXPECT_EQ(buffer->GetFrequency(), 44100);
    buffer->Play(false);
    EXPECT_NEAR(PullLeft(1)[0], 10000, 10);

    auto plain = Make(std::vector<int16_t>(10, 20000), Mono44k, 0);
    EXPECT_EQ(plain->SetVolume(-602), AudioResult::ControlNotEnabled);
    EXPECT_EQ(plain->SetFrequency(22050), AudioResult::ControlNotEnabled);
    plain->Play(false);
    // The first buffer still has 9 frames to play and is mixed into this pull. They fall within
    // the 10 frames of the plain buffer, so the count is still 10.
    EXPECT_EQ(AudibleFrames(PullLeft(30)), 10);
    EXPECT_EQ(plain->GetVolume(), 0);
}

// Of 40 bytes locked at offset 80 in a 100-byte buffer, 20 reach the end and 20 continue at the
// start, which is why the second region lies 80 bytes before the first. The lock covers the shared
// memory, so duplicates are refused as well, but only the buffer that took it can release it.
TEST_F(AudioBufferTest, LockPastTheEndWrapsIntoTwoRegions)
{
    auto buffer = Make(std::vector<int16_t>(50, 0)); // 100 bytes
    auto duplicate = buffer->Duplicate();
    AudioBuffer::Regions regions;
    ASSERT_EQ(buffer->Lock(80, 40, regions), AudioResult::Ok);
    EXPECT_EQ(regions.firstBytes, 20);
    EXPECT_EQ(regions.secondBytes, 20);
    EXPECT_EQ(regions.second + 80, regions.first);

    AudioBuffer::Regions other;
    EXPECT_EQ(buffer->Lock(0, 10, other), AudioResult::AlreadyLocked);
    EXPECT_EQ(duplicate->Lock(0, 10, other), AudioResult::AlreadyLocked);
    EXPECT_EQ(duplicate->Unlock(regions), AudioResult::NotLocked);
    // Unlock compares the regions with those Lock handed out. A mismatch leaves the lock held, so
    // the correct regions are still accepted afterwards.
    AudioBuffer::Regions wrong = regions;
    wrong.secondBytes = 10;
    EXPECT_EQ(buffer->Unlock(wrong), AudioResult::BadArgument);
    EXPECT_EQ(buffer->Unlock(regions), AudioResult::Ok);
    EXPECT_EQ(buffer->Unlock(regions), AudioResult::NotLocked);

    ASSERT_EQ(buffer->Lock(0, 100, regions), AudioResult::Ok);
    EXPECT_EQ(regions.firstBytes, 100);
    EXPECT_EQ(regions.second, nullptr);
    EXPECT_EQ(regions.secondBytes, 0);
    EXPECT_EQ(buffer->Unlock(regions), AudioResult::Ok);

    struct Case {
        int offset;
        int bytes;
    };
    // An offset equal to the size is refused, not wrapped to 0, and so is a length of zero or one
    // longer than the buffer.
    for (const Case c : {Case{100, 1}, Case{-1, 1}, Case{0, 0}, Case{0, 101}}) {
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, regions), AudioResult::BadArgument) << c.offset << " " << c.bytes;
    }
}

TEST_F(AudioBufferTest, WrappedWriteIsHeardInOrder)
{
    auto buffer = Make(std::vector<int16_t>(4, 0));
    Write(*buffer, 4, {30, 40, 10, 20}); // frames 2, 3, then 0, 1
    buffer->Play(false);
    EXPECT_EQ(PullLeft(4), (std::vector<int16_t>{10, 20, 30, 40}));
}

// The lock sits on the shared memory. If it stayed behind when its holder was destroyed, no
// remaining duplicate could lock again, since only the holder can unlock.
TEST_F(AudioBufferTest, BufferReleasedWhileLockedFreesTheLock)
{
    auto buffer = Make(std::vector<int16_t>(10, 0));
    auto duplicate = buffer->Duplicate();
    AudioBuffer::Regions regions;
    ASSERT_EQ(buffer->Lock(0, 20, regions), AudioResult::Ok);
    buffer.reset();
    ASSERT_EQ(duplicate->Lock(0, 20, regions), AudioResult::Ok);
    EXPECT_EQ(duplicate->Unlock(regions), AudioResult::Ok);
}

// Most rows spoil one value of an otherwise valid request. A stereo 16-bit frame takes 4 bytes, so
// a size of 3 is not a whole number of frames. An unknown flag counts as a bad argument, not as a
// bad format. The last row holds the lowest accepted rate.
TEST_F(AudioBufferTest, CreateRefusesBadFormats)
{
    struct Case {
        AudioFormat format;
        int bytes;
        unsigned flags;
        AudioResult expected;
    };
    const Case cases[] = {
        {AudioFormat{}, 0, 0, AudioResult::BadFormat},
        {AudioFormat{3, 44100, 16}, 100, 0, AudioResult::BadFormat},
        {AudioFormat{0, 44100, 16}, 100, 0, AudioResult::BadFormat},
        {AudioFormat{2, 44100, 24}, 100, 0, AudioResult::BadFormat},
        {AudioFormat{2, 99, 16}, 100, 0, AudioResult::BadFormat},
        {AudioFormat{2, 100001, 16}, 100, 0, AudioResult::BadFormat},
        {AudioFormat{2, 44100, 16}, 3, 0, AudioResult::BadFormat},
        {AudioFormat{2, 44100, 16}, -4, 0, AudioResult::BadFormat},
        {AudioFormat{2, 44100, 16}, 100, 0x80, AudioResult::BadArgument},
        {AudioFormat{2, 100, 8}, 4, AllControls, AudioResult::Ok},
    };
    for (const Case& c : cases) {
        // Starts as Ok so that a refusal passes only if CreateBuffer really writes its code.
        AudioResult result = AudioResult::Ok;
        auto buffer = device->CreateBuffer(c.format, c.bytes, c.flags, result);
        EXPECT_EQ(result, c.expected) << c.format.channels << " " << c.format.rate << " " << c.format.bits;
        EXPECT_EQ(buffer != nullptr, c.expected == AudioResult::Ok);
    }
}

// Unsigned 8-bit samples have their silence at 128, so 192 lies 64 above it and becomes 64 * 256 =
// 16384 in 16 bits.
TEST_F(AudioBufferTest, EightBitIsUnsignedAndStereoKeepsItsChannels)
{
    AudioResult result;
    auto eight = device->CreateBuffer(AudioFormat{1, 44100, 8}, 4, 0, result);
    AudioBuffer::Regions regions;
    ASSERT_EQ(eight->Lock(0, 4, regions), AudioResult::Ok);
    std::memset(regions.first, 192, 4);
    eight->Unlock(regions);
    eight->Play(false);
    EXPECT_EQ(PullLeft(1)[0], 64 * 256);
    // Three of its four frames are still unplayed and would otherwise be mixed into the stereo
    // frame below.
    eight->Stop();

    // The two samples are one stereo frame. It is pulled directly because PullLeft expects equal
    // channels.
    auto stereo = Make({1000, -2000}, AudioFormat{2, 44100, 16});
    stereo->Play(false);
    int16_t frame[2];
    device->Pull(frame, 1);
    EXPECT_EQ(frame[0], 1000);
    EXPECT_EQ(frame[1], -2000);
}

// Full scale times 10^(-1/20), about 0.891, is the 29204 expected for the loud pair. The quiet
// sound is compared sample by sample before and after, so any gain left below unity would show.
TEST_F(AudioBufferTest, SumIsLimitedBelowFullScaleAndQuietSoundsPassUnchanged)
{
    const std::vector<int16_t> quietSamples(100, 1000);
    auto quiet = Make(quietSamples);
    quiet->Play(false);
    EXPECT_EQ(PullLeft(100), quietSamples);

    // Two loud sounds sum to 60000: turned down as a whole to -1 dBFS, not clipped.
    auto loud = Make({30000, -30000});
    auto louder = loud->Duplicate();
    loud->Play(false);
    louder->Play(false);
    // Even the first frame is already reduced, so the gain has to be down by the time the peak is
    // output.
    EXPECT_EQ(PullLeft(2), (std::vector<int16_t>{29204, -29204}));

    // Once the loud moment has passed the gain returns to unity.
    PullLeft(44100);
    quiet->Play(false);
    EXPECT_EQ(PullLeft(100), quietSamples);
}

// Ten mono frames take 20 bytes, so 20 is already outside. An offset within a frame is rounded
// down to the frame's start: 7 becomes 6.
TEST_F(AudioBufferTest, CursorOutsideTheBufferIsRefused)
{
    auto buffer = Make(std::vector<int16_t>(10, 0));
    EXPECT_EQ(buffer->SetPlayCursor(20), AudioResult::BadArgument);
    EXPECT_EQ(buffer->SetPlayCursor(-2), AudioResult::BadArgument);
    ASSERT_EQ(buffer->SetPlayCursor(7), AudioResult::Ok);
    EXPECT_EQ(buffer->GetPlayCursor(), 6);
}

} // namespace
