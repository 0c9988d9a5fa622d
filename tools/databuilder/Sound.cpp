/*
 * Synthesizes sound in two stages. Tone, NoiseBurst and Cry each compute a separate mono part at
 * the sound's rate and leave its samples alone; Mix then adds a part to the interleaved buffer at
 * a chosen time. Mixing sums without a limit, so Normalize belongs after the last layer. FoldLoop
 * shortens the buffer for looping, while FadeEnds closes a one-shot.
 */
#include "tools/databuilder/Sound.h"

#include "tools/databuilder/Noise.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float TAU = 6.28318530718f;

// The phase counts whole turns and only its fraction matters, so callers may let it grow. The
// triangle runs from -1 at 0 through 1 at 0.5 and back.
float Wave(Shape shape, float phase)
{
    float p = phase - std::floor(phase);
    switch (shape) {
    case Shape::SQUARE:
        return p < 0.5f ? 1.0f : -1.0f;
    case Shape::SAW:
        return 2.0f * p - 1.0f;
    case Shape::TRIANGLE:
        return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    default:
        return std::sin(TAU * p);
    }
}

// A two-pole resonator at a centre frequency; its gain is roughly one at the centre.
class Resonator
{
public:
    Resonator(float hz, float bandwidthHz, int rate)
    {
        // A wider band gives a smaller r and a shorter ring: 90 Hz at a rate of 22050 gives about
        // 0.975. It stays below one for a positive bandwidth, so the ring dies out.
        r = std::exp(-TAU * bandwidthHz / rate);
        c = 2.0f * r * std::cos(TAU * hz / rate);
    }
    float Step(float x)
    {
        float y = (1.0f - r) * x + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float r;
    float c;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

} // namespace

// With attack 0.05, hold 0.2 and decay 0.25 the level is 1 at 0.25 s and about 0.37 at 0.5 s. The
// decay is a divisor and must not be zero.
float Envelope::At(float t) const
{
    if (t < attack)
        return attack > 0.0f ? t / attack : 1.0f;
    if (t < attack + hold)
        return 1.0f;
    return std::exp(-(t - attack - hold) / decay);
}

Sound::Sound(int rate, int channels, float seconds)
    : rate(rate), channels(channels), samples(size_t(std::lround(seconds * rate)) * channels, 0.0f)
{
}

std::vector<float> Sound::Tone(float seconds, float fromHz, float toHz, Shape shape, const Envelope& envelope) const
{
    std::vector<float> part(size_t(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < part.size(); ++i) {
        float t = float(i) / rate;
        float hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        part[i] = Wave(shape, float(phase)) * envelope.At(t);
        // The phase is summed step by step because the pitch glides; multiplying the current pitch
        // by the time would give wrong phases. Both frequencies must be above zero for the ratio
        // to work.
        phase += hz / rate;
    }
    return part;
}

std::vector<float> Sound::NoiseBurst(float seconds, float fromHz, float toHz, const Envelope& envelope,
                                     uint32_t seed) const
{
    Noise noise(seed);
    std::vector<float> part(size_t(seconds * rate));
    float low = 0.0f;
    for (size_t i = 0; i < part.size(); ++i) {
        float t = float(i) / rate;
        float hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        // The share of the new noise value let through, worked out again per sample as the corner
        // moves. At 400 Hz and a rate of 22050 it is about 0.11.
        float a = 1.0f - std::exp(-TAU * hz / rate);
        low += a * (noise.NextSigned() - low);
        part[i] = low * envelope.At(t);
    }
    return part;
}

std::vector<float> Sound::Cry(float seconds, float fromHz, float toHz, float formant1, float formant2,
                              const Envelope& envelope, uint32_t seed) const
{
    Noise noise(seed);
    Resonator first(formant1, 90.0f, rate);
    Resonator second(formant2, 120.0f, rate);
    std::vector<float> part(size_t(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < part.size(); ++i) {
        float t = float(i) / rate;
        float vibrato = 1.0f + 0.02f * std::sin(TAU * 5.5f * t);
        float hz = fromHz * std::pow(toHz / fromHz, t / seconds) * vibrato;
        float source = Wave(Shape::SAW, float(phase)) + 0.3f * noise.NextSigned();
        // Both resonators hear the same source side by side, and their weighted sum may exceed 1.
        part[i] = (first.Step(source) * 4.0f + second.Step(source) * 2.5f) * envelope.At(t);
        phase += hz / rate;
    }
    return part;
}

// Whatever runs past the end is dropped. The start must not be negative. Panning only lowers the
// far side: 0.6 leaves the right at full gain and the left at 0.4.
void Sound::Mix(const std::vector<float>& part, float start, float gain, float pan)
{
    size_t first = size_t(std::lround(start * rate));
    for (size_t i = 0; i < part.size() && first + i < size_t(GetFrames()); ++i) {
        size_t frame = (first + i) * channels;
        if (channels == 1) {
            samples[frame] += part[i] * gain;
        } else {
            samples[frame] += part[i] * gain * std::min(1.0f, 1.0f - pan);
            samples[frame + 1] += part[i] * gain * std::min(1.0f, 1.0f + pan);
        }
    }
}

void Sound::Normalize(float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // Silence stays silent instead of dividing by zero.
    if (loudest > 0.0f)
        for (float& s : samples)
            s *= peak / loudest;
}

// Folding 0.2 s into 1.2 s leaves 1 s. The new first frame is the one that used to follow the new
// last frame, so the seam is continuous. A sound shorter than two fades is left unchanged, since
// the head and tail would overlap.
void Sound::FoldLoop(float seconds)
{
    int fade = int(seconds * rate);
    int kept = GetFrames() - fade;
    if (fade <= 0 || kept < fade)
        return;
    for (int i = 0; i < fade; ++i) {
        float t = float(i) / fade;
        for (int c = 0; c < channels; ++c) {
            float head = samples[size_t(i) * channels + c];
            float tail = samples[size_t(kept + i) * channels + c];
            samples[size_t(i) * channels + c] = head * t + tail * (1.0f - t);
        }
    }
    samples.resize(size_t(kept) * channels);
}

void Sound::FadeEnds(float seconds)
{
    // At most half the sound, so the two fades cannot overlap.
    int fade = std::min(int(seconds * rate), GetFrames() / 2);
    for (int i = 0; i < fade; ++i) {
        float t = float(i) / fade;
        for (int c = 0; c < channels; ++c) {
            samples[size_t(i) * channels + c] *= t;
            samples[size_t(GetFrames() - 1 - i) * channels + c] *= t;
        }
    }
}
