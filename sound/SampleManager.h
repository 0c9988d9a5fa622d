#pragma once

#include "engine/Object.h"
#include "engine/Singleton.h"
#include "engine/String.h"
#include "sound/SampleLoader.h"

#include <map>
#include <memory>
#include <vector>

class AudioBuffer;
class AudioDevice;
class DecodeQueue;
class Sample;
struct DecodeJob;
class SampleLoader;
class StreamingSample;
struct PcmFormat;

// Owns the sound device and every loaded sound. Each load under a name gives five playable instances on
// one block of sound memory; the list of names, files and flags is the "Sample Manager" settings page.
// A sound whose decoding takes long (Ogg Vorbis) is read and checked at its load and decoded on a thread
// of its own: its instances are there once the name is asked for, which waits for the decoding if needed.
class SampleManager : public Singleton<SampleManager>, public Object
{
public:
    SampleManager();
    ~SampleManager() override;

    // Creates the loaders and opens the device; false (logged) when there is no sound.
    bool Init(const void* window);
    // Loads a sound under a name with four duplicates; false while sound is disabled.
    bool Load(const char* name, const char* fileName, int flags);
    // Gives the sounds decoded by now their instances, without waiting (the sound engine, every frame).
    void AttachDecoded();
    // Waits for every sound still decoding.
    void FinishDecoding();
    // The caller owns the returned sample; a streamed one when the stream flag is set.
    Sample* CreateSample(const char* name, const char* fileName, int flags);
    StreamingSample* CreateStreamingSample(const char* name, const char* fileName, int flags);
    std::unique_ptr<AudioBuffer> CreateSoundBuffer(const PcmFormat& format, int flags);
    // Resample, then CreateSoundBuffer; the data is freed.
    std::unique_ptr<AudioBuffer> CreateResampledBuffer(PcmFormat& format, int flags, const char* fileName);
    // 16-bit stereo is mixed to mono and rates above 22100 Hz are halved, in place; other widths are kept, with a
    // warning that names the file.
    static void Resample(PcmFormat& format, const char* fileName);

    // The first instance of the name that is not playing; when all play, the first, stopped. Null for a
    // name never loaded. The manager keeps owning it.
    Sample* GetFreeInstance(const char* name);
    // Forgets the name's first entry and all its instances; they are stopped at once and destroyed once
    // no voice can hold them any more (after the settings page is read, or with RemoveAllSamples).
    bool DeleteSample(const char* name);
    bool RemoveAllSamples();
    bool Exit();

    const char* GetClassName() const override { return "SampleManager"; }
    void Serialize(Serializer* serializer, const char* name) override;

    AudioDevice* GetDevice() const { return device.get(); }
    int GetSampleCount() const { return int(samples.size()); }
    std::vector<Sample*> GetInstances(const char* name);

private:
    using Instances = std::multimap<String, std::unique_ptr<Sample>>;

    // A load whose sound is still decoding: its first instance stands silent in the instances.
    struct PendingLoad {
        Instances::iterator first;
        std::shared_ptr<DecodeJob> job;
    };

    // Later is null, or takes the decoding when the loader leaves it for later: the sample is then silent.
    Sample* CreateSample(const char* name, const char* fileName, int flags, PendingDecode* later);
    // CreateSoundBuffer; the data is freed.
    std::unique_ptr<AudioBuffer> CreateFilledBuffer(PcmFormat& format, int flags);
    // The duplicates follow the first instance.
    void AddDuplicates(Instances::iterator first);
    void Attach(PendingLoad& load);
    void AttachPending(const char* name, bool decodedOnly);
    void DropPending(const char* name);

    std::unique_ptr<AudioDevice> device;
    std::vector<std::unique_ptr<SampleLoader>> loaders;
    std::multimap<String, Sample*> samples; // one entry per load, each also in instances
    Instances instances;
    std::vector<std::unique_ptr<Sample>> deleted;
    std::unique_ptr<DecodeQueue> decoder;
    std::vector<PendingLoad> pending;
};
