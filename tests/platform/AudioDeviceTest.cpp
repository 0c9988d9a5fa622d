#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    bool hadValue = false;
};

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

TEST(AudioDeviceTest, NoDriverFailsCleanly)
{
    DriverSetting driver("no-such-driver");
    AudioResult result = AudioResult::Ok;
    EXPECT_FALSE(AudioDevice::Open(result));
    EXPECT_EQ(result, AudioResult::NoDevice);
}

TEST(AudioDeviceTest, FailingModeFailsWithoutTouchingTheDriver)
{
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Failing);
    AudioResult result = AudioResult::Ok;
    EXPECT_FALSE(AudioDevice::Open(result));
    EXPECT_EQ(result, AudioResult::NoDevice);
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output);
}

} // namespace
