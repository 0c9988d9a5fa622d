#pragma once

#include <cstdint>
#include <vector>

// How loud a sound part is over its time: a linear rise, a hold, then an exponential fall.
struct Envelope {
    float attack = 0.002f;
    float hold = 0.0f;
    float decay = 0.1f; // seconds for the level to fall to 1/e
    float At(float t) const;
};

enum class Shape { SINE, SQUARE, SAW, TRIANGLE };

// Synthesized PCM in floats (-1 to 1), interleaved when stereo. Layers are made mono and mixed in at a
// time and a stereo position.
class Sound
{
public:
    Sound(int rate, int channels, float seconds);

    int GetRate() const { return rate; }
    int GetChannels() const { return channels; }
    int GetFrames() const { return int(samples.size()) / channels; }
    const std::vector<float>& GetSamples() const { return samples; }

    // A tone gliding exponentially from one frequency to another.
    std::vector<float> Tone(float seconds, float fromHz, float toHz, Shape shape, const Envelope& envelope) const;
    // White noise through a one-pole low pass whose corner glides from one frequency to another.
    std::vector<float> NoiseBurst(float seconds, float fromHz, float toHz, const Envelope& envelope,
                                  uint32_t seed) const;
    // A voiced cry: a buzzing tone gliding in pitch through two vowel resonances, with breath.
    std::vector<float> Cry(float seconds, float fromHz, float toHz, float formant1, float formant2,
                           const Envelope& envelope, uint32_t seed) const;

    // pan -1 left, 0 centre, 1 right; mono sounds ignore it.
    void Mix(const std::vector<float>& part, float start, float gain, float pan = 0.0f);
    // Scales the loudest sample to the peak.
    void Normalize(float peak);
    // Makes the end run seamlessly into the start: the last seconds are cross-faded over the first
    // and cut off.
    void FoldLoop(float seconds);
    // Short fades at both ends, so a one-shot starts and stops without a click.
    void FadeEnds(float seconds = 0.004f);

private:
    int rate;
    int channels;
    std::vector<float> samples;
};

// "RIFF WAVE", 16-bit PCM.
std::vector<char> EncodeWav(const Sound& sound);
// Ogg Vorbis at a quality from -0.1 to 1; the stream's serial number is fixed, so the bytes are too.
std::vector<char> EncodeOgg(const Sound& sound, float quality);
