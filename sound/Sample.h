#pragma once

#include "engine/String.h"

#include <memory>

class AudioBuffer;

// One playable sound buffer with the name it is asked for by. Without a buffer it is a silent sample:
// every operation does nothing and it never plays.
class Sample
{
public:
    // Flag bits given by whoever loads the sound.
    static constexpr int VolumeFlag = 1;
    static constexpr int FrequencyFlag = 2;
    static constexpr int StreamFlag = 16;

    Sample(const String& name, const String& fileName, int flags, std::unique_ptr<AudioBuffer> buffer);
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;
    virtual ~Sample(); // stops the buffer

    virtual void Play(); // once, from the start
    virtual void Stop(); // and rewinds
    virtual void PlayLooped();
    virtual bool IsPlaying();
    virtual void SetFrequency(int hz);
    virtual void SetVolume(float volume); // linear, 1.0 full; above 1.0 is refused by the buffer

    // 2000 * log10(max(volume * 100000, 1)) - 10000, truncated: 1.0 gives 0, 0.5 gives -602.
    static int ToHundredthsOfDecibel(float volume);

    const String& GetName() const { return name; }
    const String& GetFileName() const { return fileName; }
    int GetFlags() const { return flags; }
    int GetVolumeGroup() const { return volumeGroup; }
    void SetVolumeGroup(int group) { volumeGroup = group; }
    AudioBuffer* GetBuffer() const { return buffer.get(); }
    // For a sample made silent while its sound was still decoding.
    void AttachBuffer(std::unique_ptr<AudioBuffer> decoded);

private:
    void Start(bool looping); // from the start, stopping it first when it plays

protected:
    int flags = 0;
    String name;
    String fileName;
    int volumeGroup = 0;
    std::unique_ptr<AudioBuffer> buffer;
};
