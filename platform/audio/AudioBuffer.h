#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioResult.h"

#include <cstdint>
#include <memory>

class AudioMixer;

// A secondary buffer: PCM memory with its own play state, cursor, volume and frequency, mixed into the
// device's output while it plays. Duplicates share the memory. Every call is safe from any thread.
class AudioBuffer
{
public:
    // Creation flags: a volume or frequency change is refused unless its control was asked for.
    static constexpr unsigned VolumeControl = 1;
    static constexpr unsigned FrequencyControl = 2;

    // Volume in hundredths of a decibel.
    static constexpr int VolumeFull = 0;
    static constexpr int VolumeSilent = -10000;
    static constexpr int MinFrequency = 100;
    static constexpr int MaxFrequency = 100000;

    // A locked range; the second region is used only when the range wraps past the end, else it is null
    // (skip it: a copy to null is undefined even for 0 bytes).
    struct Regions {
        uint8_t* first = nullptr;
        int firstBytes = 0;
        uint8_t* second = nullptr;
        int secondBytes = 0;
    };

    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;
    ~AudioBuffer(); // stops it; the memory lives on while a duplicate holds it

    // A new buffer on the same memory with this one's controls, volume and frequency, stopped at cursor 0.
    std::unique_ptr<AudioBuffer> Duplicate() const;

    // Plays from the current cursor: a one-shot stops at the end and rewinds to 0, a loop wraps.
    AudioResult Play(bool looping);
    AudioResult Stop(); // pauses at the current cursor
    bool IsPlaying() const;
    bool IsLooping() const;

    int GetSize() const; // bytes, as created
    unsigned GetFlags() const;
    AudioFormat GetFormat() const;
    int GetPlayCursor() const;             // byte offset of the next frame to play
    AudioResult SetPlayCursor(int offset); // rounded down to a frame

    AudioResult SetVolume(int hundredthsOfDecibel); // VolumeSilent to VolumeFull; above full is refused
    int GetVolume() const;
    AudioResult SetFrequency(int hz); // playback rate; 0 restores the format's rate
    int GetFrequency() const;

    // Locks bytes from offset for writing (a range past the end wraps to the start). Until Unlock the mixer
    // and other threads' sound calls wait, so copy and unlock at once. One lock at a time per memory.
    AudioResult Lock(int offset, int bytes, Regions& regions);
    AudioResult Unlock(const Regions& regions); // the regions Lock gave, from the thread that locked

private:
    friend class AudioDevice;
    friend class AudioMixer;
    struct Memory;

    AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<Memory> memory, const AudioFormat& format,
                unsigned flags);
    static std::unique_ptr<AudioBuffer> Create(std::shared_ptr<AudioMixer> mixer, const AudioFormat& format, int bytes,
                                               unsigned flags, AudioResult& result);

    // Adds this buffer's next frames to a stereo mix; false once a one-shot has reached its end.
    bool MixInto(float* mix, int frames);
    void ReadFrame(int frame, float& left, float& right) const;
    void StopLocked();

    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<Memory> memory;
    AudioFormat format;
    unsigned flags = 0;
    int frames = 0;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0; // in frames, 32.32 fixed point
    int volume = VolumeFull;
    float gain = 1.0f;
    int frequency = 0;
};
