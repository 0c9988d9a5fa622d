#pragma once

#include "platform/audio/AudioBuffer.h"

#include <cstdint>
#include <memory>

class AudioMixer;

// The sound output: one device in exclusive mode, 44100 Hz 16-bit stereo, fed by our mixer from the audio
// callback thread. Buffers keep the mixer alive, so a buffer released after its device is still safe.
class AudioDevice
{
public:
    enum class OpenMode {
        Output,  // the default output device through the audio driver
        Pulled,  // no driver at all: the mix is only produced by Pull (tests, benchmarks)
        Failing, // every Open fails as on a machine without sound
    };

    // Test seam: how later Opens behave. Output unless set.
    static void SetOpenMode(OpenMode mode);

    // Null and NoDevice when no driver or output device is available; the caller then runs silently.
    static std::unique_ptr<AudioDevice> Open(AudioResult& result);

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Exclusive access for the given window (may be null); the device is never shared, so this only confirms.
    AudioResult SetExclusive(const void* window);

    // A stopped buffer of bytes silent bytes; flags are AudioBuffer::VolumeControl and FrequencyControl.
    std::unique_ptr<AudioBuffer> CreateBuffer(const AudioFormat& format, int bytes, unsigned flags,
                                              AudioResult& result);

    // Mixes the next frames (interleaved stereo, 44100 Hz) into out, advancing every playing buffer.
    void Pull(int16_t* out, int frames);

private:
    AudioDevice(std::shared_ptr<AudioMixer> mixer, uint32_t outputId);

    std::shared_ptr<AudioMixer> mixer;
    uint32_t outputId = 0; // 0 when pulled
};
