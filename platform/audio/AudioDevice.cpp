/*
 * Opens the sound output and ties it to a mixer shared with every buffer created here. In output
 * mode SDL's audio thread calls Callback, which has the mixer render each block; in pulled mode no
 * device is opened and Pull renders on the caller's own thread. The open mode is one setting for
 * the whole process, read when Open runs, so it must be set beforehand.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioMixer.h"

#include <SDL.h>

namespace
{

constexpr int CallbackFrames = 1024;

AudioDevice::OpenMode openMode = AudioDevice::OpenMode::Output;

void Callback(void* user, Uint8* stream, int bytes)
{
    // SDL gives the size in bytes and a stereo 16-bit frame takes 4, so 4096 bytes are 1024
    // frames.
    static_cast<AudioMixer*>(user)->Render(reinterpret_cast<int16_t*>(stream), bytes / int(2 * sizeof(int16_t)));
}

// The output device playing from the mixer, or 0 when none opens.
SDL_AudioDeviceID OpenOutput(AudioMixer* mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = CallbackFrames;
    want.callback = Callback;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the mixer's format always holds.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // SDL counts subsystem inits, so this one is paired with a quit here: no AudioDevice will
        // exist to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    // SDL opens a device paused; callbacks start from here, so the mixer must be complete by now.
    SDL_PauseAudioDevice(id, 0);
    return id;
}

} // namespace

void AudioDevice::SetOpenMode(OpenMode mode)
{
    openMode = mode;
}

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioResult& result)
{
    result = AudioResult::NoDevice;
    if (openMode == OpenMode::Failing) {
        return nullptr;
    }
    auto mixer = std::make_shared<AudioMixer>();
    SDL_AudioDeviceID id = 0;
    if (openMode == OpenMode::Output) {
        id = OpenOutput(mixer.get());
        if (id == 0) {
            return nullptr;
        }
    }
    result = AudioResult::Ok;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(mixer), id));
}

AudioDevice::AudioDevice(std::shared_ptr<AudioMixer> mixer, uint32_t outputId)
    : mixer(std::move(mixer)), outputId(outputId)
{
}

AudioDevice::~AudioDevice()
{
    // The mixer member is released after this body, so the callback's raw pointer stays valid
    // until the device is closed.
    if (outputId != 0) {
        SDL_CloseAudioDevice(outputId); // returns after the last callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioResult AudioDevice::SetExclusive(const void*)
{
    return AudioResult::Ok;
}

std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(const AudioFormat& format, int bytes, unsigned flags,
                                                       AudioResult& result)
{
    return AudioBuffer::Create(mixer, format, bytes, flags, result);
}

void AudioDevice::Pull(int16_t* out, int frames)
{
    mixer->Render(out, frames);
}
