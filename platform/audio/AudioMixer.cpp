#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace
{

// The limiter keeps every output frame at or below -1 dBFS. It pulls the gain down at once to what the
// loudest frame needs and lets it return to unity over about a tenth of a second, so a sum of loud sounds
// is turned down as a whole instead of being clipped, and sounds below the ceiling pass unchanged.
constexpr float Ceiling = 29204.0f; // -1 dBFS
constexpr float ReleaseSeconds = 0.1f;
const float ReleaseStep = 1.0f - std::exp(-1.0f / (ReleaseSeconds * float(AudioMixer::OutputRate)));
constexpr float NearlyUnity = 0.9999f; // the release ends here at once rather than creeping on forever

} // namespace

void AudioMixer::Render(int16_t* out, int frames)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    mix.assign(size_t(frames) * 2, 0.0f);
    std::erase_if(playing, [&](AudioBuffer* buffer) { return !buffer->MixInto(mix.data(), frames); });
    for (size_t i = 0; i < mix.size(); i += 2) {
        const float peak = std::max(std::fabs(mix[i]), std::fabs(mix[i + 1]));
        limiterGain += (1.0f - limiterGain) * ReleaseStep;
        if (limiterGain > NearlyUnity) {
            limiterGain = 1.0f;
        }
        if (peak * limiterGain > Ceiling) {
            limiterGain = Ceiling / peak;
        }
        out[i] = int16_t(std::lrint(mix[i] * limiterGain));
        out[i + 1] = int16_t(std::lrint(mix[i + 1] * limiterGain));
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
