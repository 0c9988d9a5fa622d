/*
 * Opens devices through SDL, with the driver chosen by an environment variable, and checks what
 * pulled tests cannot: a callback that mixes on its own, buffers used from several threads at
 * once, and failures to open. DriverSetting has to be constructed before Open and to live as long
 * as the test needs its driver. The variable and the open mode belong to the whole process, so
 * they are put back at the end of a test.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/os/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{

// Sets the audio driver for one test and puts the old setting back.
class DriverSetting
{
public:
    explicit DriverSetting(const char* driver)
    {
        // Copied into a string because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            saved = old;
            hadValue = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverSetting()
    {
        if (hadValue) {
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string saved;
    // Tells a variable that was not set from one set to empty text, so that the destructor removes
    // the first and restores the second.
    bool hadValue = false;
};

// Nothing pulls here, so the cursor can move only if the driver's callback runs. The one-second
// buffer loops, which keeps it playing however long the wait takes; the deadline keeps a dead
// callback from hanging the test.
TEST(AudioDeviceTest, DummyDriverOpensAndItsCallbackMixes)
{
    DriverSetting driver("dummy");
    AudioResult result;
    auto device = AudioDevice::Open(result);
    ASSERT_EQ(result, AudioResult::Ok);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->SetExclusive(nullptr), AudioResult::Ok);

    auto buffer = device->CreateBuffer(AudioFormat{2, 22050, 16}, 22050 * 4, 0, result);
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (buffer->GetPlayCursor() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(buffer->GetPlayCursor(), 0);

    device.reset(); // a buffer may outlive its device
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->Stop();
}

// The audio callback mixes, a timer thread refills the ring and the main thread plays with a duplicate.
TEST(AudioDeviceTest, CallbackTimerAndMainThreadMeetSafely)
{
    DriverSetting driver("dummy");
    AudioResult result;
    auto device = AudioDevice::Open(result);
    ASSERT_TRUE(device);
    const unsigned controls = AudioBuffer::VolumeControl | AudioBuffer::FrequencyControl;
    auto ring = device->CreateBuffer(AudioFormat{2, 44100, 16}, 44100 * 4, controls, result);
    ASSERT_TRUE(ring);
    auto duplicate = ring->Duplicate();
    ring->Play(true);

    std::atomic<int> refills{0};
    PeriodicTimer timer;
    // Refills 4096 bytes at 30000 bytes ahead of the cursor, modulo the ring's 176400 bytes. With
    // the cursor at 144000 the block starts at 174000 and splits into 2400 bytes at the end and
    // 1696 at the start.
    ASSERT_TRUE(timer.Start(1, [&] {
        AudioBuffer::Regions regions;
        const int cursor = ring->GetPlayCursor();
        if (ring->Lock((cursor + 30000) % ring->GetSize(), 4096, regions) == AudioResult::Ok) {
            std::memset(regions.first, refills & 0xFF, size_t(regions.firstBytes));
            if (regions.second) {
                std::memset(regions.second, refills & 0xFF, size_t(regions.secondBytes));
            }
            ring->Unlock(regions);
            ++refills;
        }
    }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Changes state as often as possible while the other threads run. Volumes from 0 to -990 and
    // frequencies from 22050 to 23049 are within the accepted ranges.
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        duplicate->Play(i % 3 != 0);
        ring->SetVolume(-(i % 100) * 10);
        duplicate->SetFrequency(22050 + i % 1000);
        if (i % 7 == 0) {
            duplicate->Stop();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The timer's function holds references to the ring and the counter, so it is ended before
    // they are checked and destroyed.
    timer.Kill();
    EXPECT_GT(refills, 0);
    EXPECT_TRUE(ring->IsPlaying());
}

TEST(AudioDeviceTest, NoDriverFailsCleanly)
{
    DriverSetting driver("no-such-driver");
    AudioResult result = AudioResult::Ok;
    EXPECT_FALSE(AudioDevice::Open(result));
    EXPECT_EQ(result, AudioResult::NoDevice);
}

// The checks are EXPECT, not ASSERT, so the mode is put back even when one fails.
TEST(AudioDeviceTest, FailingModeFailsWithoutTouchingTheDriver)
{
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Failing);
    AudioResult result = AudioResult::Ok;
    EXPECT_FALSE(AudioDevice::Open(result));
    EXPECT_EQ(result, AudioResult::NoDevice);
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output);
}

} // namespace
