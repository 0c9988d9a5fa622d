#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioBuffer.h"

#include <algorithm>
#include <cmath>

void AudioMixer::Render(int16_t* out, int frames)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    mix.assign(size_t(frames) * 2, 0.0f);
    std::erase_if(playing, [&](AudioBuffer* buffer) { return !buffer->MixInto(mix.data(), frames); });
    for (size_t i = 0; i < mix.size(); ++i) {
        out[i] = int16_t(std::clamp(std::lrint(mix[i]), -32768L, 32767L));
    }
}

void AudioMixer::Add(AudioBuffer* buffer)
{
    if (std::find(playing.begin(), playing.end(), buffer) == playing.end()) {
        playing.push_back(buffer);
    }
}

void AudioMixer::Remove(AudioBuffer* buffer)
{
    std::erase(playing, buffer);
}
