#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class AudioBuffer;

// Sums the playing buffers into the device's output: 44100 Hz, 16-bit stereo. Its one lock guards every
// buffer's state and memory, so the audio callback, the main thread and the timer thread can meet here.
class AudioMixer
{
public:
    static constexpr int OutputRate = 44100;

    // Interleaved stereo frames: each buffer resampled by its frequency and scaled by its gain, the sum held
    // below full scale by a limiter.
    void Render(int16_t* out, int frames);

private:
    friend class AudioBuffer;

    void Add(AudioBuffer* buffer);
    void Remove(AudioBuffer* buffer);

    std::recursive_mutex mutex; // recursive: a thread holding a buffer lock may still make sound calls
    std::vector<AudioBuffer*> playing;
    std::vector<float> mix;
    float limiterGain = 1.0f; // carried from one block to the next
};
