#pragma once

#include "engine/Debug.h"
#include "engine/WW2Parameters.h"
#include "platform/audio/AudioDevice.h"
#include "sound/SampleManager.h"
#include "sound/SoundEngine.h"
#include "sound/StreamingSample.h"
#include "tests/LogOccurrences.h"
#include "tests/engine/FileTest.h"

#include <cstdint>
#include <string>
#include <vector>

// Sound on a pulled device in a fresh directory: the mix is produced only when a test pulls it, and streamed
// samples get a manual timer unless a test asks for the real one.
class SoundTest : public FileTest
{
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        AudioDevice::SetOpenMode(AudioDevice::OpenMode::Pulled);
        StreamingSample::SetTimerMode(StreamingSample::TimerMode::Manual);
        SoundEngine::Instance()->SetEnabled(SampleManager::Instance()->Init(nullptr));
        ASSERT_TRUE(SoundEngine::Instance()->IsEnabled());
        WW2Parameters::Instance()->sfxVolume = 1.0f;
        WW2Parameters::Instance()->musicVolume = 1.0f;
    }

    void TearDown() override
    {
        SoundEngine::Instance()->Clear();
        SampleManager::Instance()->RemoveAllSamples();
        SoundEngine::Instance()->Exit();
        SampleManager::Instance()->Exit();
        SoundEngine::Instance()->SetEnabled(false);
        SoundEngine::Instance()->SetListener(nullptr);
        WW2Parameters::Instance()->sfxVolume = 0.5f;
        WW2Parameters::Instance()->musicVolume = 0.5f;
        AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output);
        StreamingSample::SetTimerMode(StreamingSample::TimerMode::Periodic);
        FileTest::TearDown();
    }

    // The next stereo frames of the mix, interleaved.
    static std::vector<int16_t> Pull(int frames)
    {
        std::vector<int16_t> out(size_t(frames) * 2);
        SampleManager::Instance()->GetDevice()->Pull(out.data(), frames);
        return out;
    }

    static int PeakOf(const std::vector<int16_t>& samples)
    {
        int peak = 0;
        for (int16_t sample : samples) {
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }

    int LogCount(const std::string& text) const
    {
        Debug::Instance()->FlushRepeats();
        return int(LogOccurrences(ReadLog(), text));
    }
};
