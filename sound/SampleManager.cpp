/*
 * Turns sound files into named samples and hands out instances of them to play. Load picks a
 * loader by file name; where that loader puts off its decoding, the sample starts silent and a
 * pending entry ties it to a job on the decoding thread until Attach gives it its buffer and
 * duplicates. Lookups by name first finish that name's pending loads, while AttachDecoded collects
 * what is ready. The instances own the samples, and pending entries hold iterators to them, so
 * pending entries have to go before their instances do.
 */
#include "sound/SampleManager.h"

#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "platform/audio/AudioDevice.h"
#include "sound/DecodeQueue.h"
#include "sound/PcmFormat.h"
#include "sound/Sample.h"
#include "sound/SampleLoader.h"
#include "sound/SampleStream.h"
#include "sound/SoundEngine.h"
#include "sound/StreamingSample.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// These come on top of the first instance, so up to five sounds of one name can play at once.
constexpr int DuplicatesPerLoad = 4;
// Sound at 22050 Hz stays as it is, while 44100 Hz is halved to 22050. There is one halving at
// most: 48000 Hz becomes 24000.
constexpr int HighestKeptRate = 22100;
constexpr int EditorFlags = Sample::VolumeFlag | Sample::FrequencyFlag;

unsigned BufferFlags(int flags)
{
    // The stream flag has no counterpart among the buffer's flags and drops out here.
    return ((flags & Sample::VolumeFlag) ? AudioBuffer::VolumeControl : 0) |
           ((flags & Sample::FrequencyFlag) ? AudioBuffer::FrequencyControl : 0);
}

// Copies what data holds into the region and zeroes the rest (all of it without data).
void FillRegion(uint8_t* region, int regionBytes, const uint8_t* data, int& dataLeft)
{
    // With 600 bytes left for a region of 1000, 600 are copied, 400 are zeroed and dataLeft ends
    // at 0.
    const int copied = data ? std::min(regionBytes, dataLeft) : 0;
    if (copied > 0) {
        std::memcpy(region, data, size_t(copied));
    }
    std::memset(region + copied, 0, size_t(regionBytes - copied));
    dataLeft -= copied;
}

// A loader that refuses a file leaves the record as it found it, empty.
bool IsRefused(const PcmFormat& format)
{
    // A job dropped from the decode queue hands over an empty record too, and so counts as
    // refused.
    return format.bits == 0;
}

// Resampling 16-bit sound logs nothing, so it follows the decoding on the decoding thread; anything else is
// left for the attach, which warns of it on the main thread in the order the loads came.
PendingDecode DecodedAndResampled(PendingDecode decode, const char* fileName)
{
    // The file name is copied because the caller's pointer may be gone by the time the decoding
    // thread runs this.
    return [decode = std::move(decode), fileName = String(fileName)](PcmFormat& out) {
        decode(out);
        if (out.bits == 16) {
            SampleManager::Resample(out, fileName.c_str());
        }
    };
}

} // namespace

SampleManager::SampleManager() : decoder(std::make_unique<DecodeQueue>())
{
    Debug::Instance(); // built first so that it outlives the samples destroyed at exit, which still log
}

SampleManager::~SampleManager() = default;

bool SampleManager::Init(const void* window)
{
    SampleLoaderFactory::Instance()->Print("Registered Sample Loading types");
    SampleStreamFactory::Instance()->Print("Registered Sample Stream types");
    // Cleared first so that a second Init does not list the loaders twice. Their order here is the
    // order in which CreateSample asks them.
    loaders.clear();
    for (const String& loaderName : SampleLoaderFactory::Instance()->GetNames()) {
        if (SampleLoader* loader = SampleLoaderFactory::Instance()->Create(loaderName.c_str())) {
            loaders.emplace_back(loader);
        }
    }
    AudioResult result = AudioResult::Ok;
    device = AudioDevice::Open(result);
    if (!device) {
        DebugError("SampleManager: DirectSoundCreate (%x)\n", unsigned(result));
        return false;
    }
    result = device->SetExclusive(window);
    if (result != AudioResult::Ok) {
        DebugError("SampleManager: SetCooperativeLevel (%x)\n", unsigned(result));
        // With the device gone again, CreateSoundBuffer fails with a log line, and samples loaded
        // later are silent.
        device.reset();
        return false;
    }
    return true;
}

bool SampleManager::Load(const char* name, const char* fileName, int flags)
{
    if (!SoundEngine::Instance()->IsEnabled()) {
        return false;
    }
    PendingDecode decode;
    Sample* sample = CreateSample(name, fileName, flags, &decode);
    // Null comes only from a disabled engine or from a streamed file that no stream type accepts.
    // A file that cannot be read still gives a silent sample, so Load answers true for it.
    if (!sample) {
        DebugError("SampleManager::Load could not load filename %s\n", fileName);
        return false;
    }
    sample->SetVolumeGroup(SoundEngine::Instance()->GetCurrentIndex());
    // Both containers point to the same sample, but only the instances own it.
    samples.emplace(name, sample);
    const Instances::iterator first = instances.emplace(name, sample);
    // Duplicates are made from a filled buffer, so a sample whose decoding is still to come gets
    // them in Attach.
    if (decode) {
        pending.push_back({first, decoder->Add(DecodedAndResampled(std::move(decode), fileName))});
    } else {
        AddDuplicates(first);
    }
    return true;
}

void SampleManager::AddDuplicates(Instances::iterator first)
{
    const Sample& sample = *first->second;
    // As a hint this asks for the duplicates to go right behind their original.
    const Instances::iterator next = std::next(first);
    for (int i = 0; i < DuplicatesPerLoad && sample.GetBuffer(); ++i) {
        // A duplicate that the buffer cannot give is skipped, and the name then has fewer
        // instances.
        if (std::unique_ptr<AudioBuffer> duplicate = sample.GetBuffer()->Duplicate()) {
            instances.emplace_hint(next, first->first,
                                   std::make_unique<Sample>(sample.GetName(), sample.GetFileName(), sample.GetFlags(),
                                                            std::move(duplicate)));
        }
    }
}

void SampleManager::Attach(PendingLoad& load)
{
    Sample& sample = *load.first->second;
    // Waits if the decoding is not done yet. The PCM belongs to this method from here on, and
    // CreateFilledBuffer frees it.
    PcmFormat format = decoder->Take(*load.job);
    if (IsRefused(format)) {
        return; // the sample stays silent; its decoding has said why
    }
    if (format.bits != 16) {
        Resample(format, sample.GetFileName().c_str()); // its warning; 16-bit sound was resampled with its decoding
    }
    sample.AttachBuffer(CreateFilledBuffer(format, sample.GetFlags()));
    AddDuplicates(load.first);
}

// The pending loads of the name (of every name for null), all or only those decoded by now.
void SampleManager::AttachPending(const char* name, bool decodedOnly)
{
    // Goes through the loads in the order they were made. Without decodedOnly each Attach may
    // block until its decoding is done; with it, the loop does not wait for any decoding.
    for (auto load = pending.begin(); load != pending.end();) {
        if ((!name || load->first->first == name) && (!decodedOnly || decoder->IsDone(*load->job))) {
            Attach(*load);
            load = pending.erase(load);
        } else {
            ++load;
        }
    }
}

void SampleManager::AttachDecoded()
{
    // Loads still being decoded stay pending for a later call.
    AttachPending(nullptr, true);
}

void SampleManager::FinishDecoding()
{
    AttachPending(nullptr, false);
}

void SampleManager::DropPending(const char* name)
{
    // The job itself is not withdrawn from the decode queue: it is still decoded, and its
    // destructor frees the PCM that nobody took.
    std::erase_if(pending, [name](const PendingLoad& load) { return load.first->first == name; });
}

Sample* SampleManager::CreateSample(const char* name, const char* fileName, int flags)
{
    // Without a place for a later decoding the file is decoded before this returns. The sample is
    // not entered in the manager's lists, so it is the caller's to delete.
    return CreateSample(name, fileName, flags, nullptr);
}

Sample* SampleManager::CreateSample(const char* name, const char* fileName, int flags, PendingDecode* later)
{
    if (!SoundEngine::Instance()->IsEnabled()) {
        return nullptr;
    }
    if (flags & Sample::StreamFlag) {
        return CreateStreamingSample(name, fileName, flags);
    }
    DebugPrint("SampleManager::CreateSample %s\n", fileName);
    SampleLoader* chosen = nullptr;
    for (const auto& loader : loaders) {
        if (loader->CanLoad(fileName)) {
            chosen = loader.get();
            break;
        }
    }
    if (!chosen) {
        DebugError("SampleManager::Load could not load filename %s\n", fileName);
        // A silent sample instead of null keeps the entry, with its name and file name, in what
        // Serialize writes.
        return new Sample(name, fileName, flags, nullptr);
    }
    PcmFormat format;
    if (!later) {
        chosen->Load(fileName, format);
    } else if ((*later = chosen->LoadLater(fileName, format))) {
        return new Sample(name, fileName, flags, nullptr);
    }
    if (IsRefused(format)) {
        return new Sample(name, fileName, flags, nullptr); // silent; the loader has said why
    }
    return new Sample(name, fileName, flags, CreateResampledBuffer(format, flags, fileName));
}

StreamingSample* SampleManager::CreateStreamingSample(const char* name, const char* fileName, int flags)
{
    if (!SoundEngine::Instance()->IsEnabled()) {
        return nullptr;
    }
    DebugPrint("SampleManager::CreateStreamingSample %s\n", fileName);
    SampleStreamFactory* factory = SampleStreamFactory::Instance();
    for (const String& streamName : factory->GetNames()) {
        // Each streamed sample needs a stream of its own, so one is made per try and deleted again
        // if it does not accept the file.
        std::unique_ptr<SampleStream> stream(factory->Create(streamName.c_str()));
        if (!stream || !stream->CanLoad(fileName)) {
            continue;
        }
        PcmFormat format;
        std::unique_ptr<AudioBuffer> buffer;
        // A stream that cannot be opened is silent; it has said why.
        if (stream->Create(fileName, format)) {
            // The buffer holds one second of the stream in its own rate and channels, without
            // resampling: 16-bit stereo at 44100 Hz takes 2 * 2 * 44100 = 176400 bytes. It starts
            // out silent.
            format.frames = format.rate;
            format.bytes = (format.bits / 8) * format.channels * format.rate;
            format.data = nullptr;
            buffer = CreateSoundBuffer(format, flags);
        }
        return new StreamingSample(name, fileName, flags, stream.release(), std::move(buffer));
    }
    DebugError("SampleManager::Load could not load filename %s\n", fileName);
    return nullptr;
}

std::unique_ptr<AudioBuffer> SampleManager::CreateSoundBuffer(const PcmFormat& format, int flags)
{
    if (!SoundEngine::Instance()->IsEnabled()) {
        return nullptr;
    }
    const AudioFormat audioFormat{format.channels, format.rate, format.bits};
    // Worked out in 64 bits, as 600 million frames of 16-bit stereo make 2400000000 bytes, more
    // than an int holds.
    const int64_t size = int64_t(format.frames) * format.channels * (format.bits / 8);
    AudioResult result = AudioResult::NoDevice;
    std::unique_ptr<AudioBuffer> buffer;
    if (device) {
        // A size beyond int is passed as -1, which the device refuses like any other bad size.
        buffer = device->CreateBuffer(audioFormat, size >= 0 && size <= INT32_MAX ? int(size) : -1, BufferFlags(flags),
                                      result);
    }
    if (!buffer) {
        DebugError("SampleManager::CreateSoundBuffer: %x\n", unsigned(result));
        return nullptr;
    }
    AudioBuffer::Regions regions;
    result = buffer->Lock(0, buffer->GetSize(), regions);
    if (result != AudioResult::Ok) {
        DebugError("SampleManager::Lock: %x\n", unsigned(result));
        return nullptr;
    }
    // What the first region leaves over carries on into the second, so PCM shorter than the buffer
    // ends at the right place and zeroes follow it.
    int dataLeft = format.bytes;
    FillRegion(regions.first, regions.firstBytes, format.data, dataLeft);
    if (regions.second) {
        FillRegion(regions.second, regions.secondBytes, format.data + regions.firstBytes, dataLeft);
    }
    result = buffer->Unlock(regions);
    if (result != AudioResult::Ok) {
        DebugError("SampleManager::Unlock: %x\n", unsigned(result));
        return nullptr;
    }
    return buffer;
}

std::unique_ptr<AudioBuffer> SampleManager::CreateResampledBuffer(PcmFormat& format, int flags, const char* fileName)
{
    Resample(format, fileName);
    return CreateFilledBuffer(format, flags);
}

std::unique_ptr<AudioBuffer> SampleManager::CreateFilledBuffer(PcmFormat& format, int flags)
{
    std::unique_ptr<AudioBuffer> buffer = CreateSoundBuffer(format, flags);
    // The buffer has its own copy by now, or could not be made; the PCM is freed in both cases.
    std::free(format.data);
    format.data = nullptr;
    return buffer;
}

// Works in place and touches nothing but the record and its PCM, so it can run on the decoding
// thread. For 1000 stereo frames at 44100 Hz, 4000 bytes, step is 4 and 500 frames are kept: mono
// at 22050 Hz in 1000 bytes.
void SampleManager::Resample(PcmFormat& format, const char* fileName)
{
    if (format.bits != 16) {
        DebugWarning("SampleManager::Resample not 16bit samples: %s\n", fileName);
        return;
    }
    // Mixed to mono and halved in rate in one pass over the kept frames: a level's long ambient loops are
    // stereo at the high rate.
    auto* pcm = reinterpret_cast<int16_t*>(format.data);
    const bool stereo = format.channels == 2;
    const bool halved = format.rate > HighestKeptRate;
    const int step = (stereo ? 2 : 1) * (halved ? 2 : 1);
    // An odd last frame is dropped: 5 frames leave 2.
    const int kept = halved ? format.frames / 2 : format.frames;
    if (step > 1) {
        for (int i = 0; i < kept; ++i) {
            // The read position i * step is never behind the write position i, so no frame is
            // overwritten before it is read. Halving takes every second frame and does not average
            // neighbours.
            const int16_t* frame = pcm + size_t(i) * size_t(step);
            pcm[i] = stereo ? int16_t((frame[0] + frame[1]) / 2) : frame[0];
        }
    }
    if (stereo) {
        format.channels = 1;
        format.bytes /= 2;
    }
    if (halved) {
        format.rate /= 2;
        format.frames = kept;
        format.bytes /= 2;
    }
}

Sample* SampleManager::GetFreeInstance(const char* name)
{
    // A sample still waiting for its sound does not count as playing, so without this it would be
    // handed out as free and stay silent.
    AttachPending(name, false);
    const auto [first, last] = instances.equal_range(name);
    if (first == last) {
        return nullptr;
    }
    for (auto entry = first; entry != last; ++entry) {
        if (!entry->second->IsPlaying()) {
            return entry->second.get();
        }
    }
    // When all are playing, the first in order is cut off and reused, which need not be the one
    // that has played longest.
    first->second->Stop();
    return first->second.get();
}

bool SampleManager::DeleteSample(const char* name)
{
    const auto found = samples.find(name);
    if (found == samples.end()) {
        return false;
    }
    // Has to come before the instances are erased, because the pending loads hold iterators to
    // them.
    DropPending(name);
    samples.erase(found);
    const auto [first, last] = instances.equal_range(name);
    for (auto entry = first; entry != last; ++entry) {
        entry->second->Stop();
        // Kept instead of destroyed, so that pointers handed out by GetFreeInstance or
        // GetInstances stay valid until the deleted list is cleared.
        deleted.push_back(std::move(entry->second));
    }
    instances.erase(first, last);
    return true;
}

bool SampleManager::RemoveAllSamples()
{
    // The pending loads go first for the sake of their iterators. A decoding already under way
    // runs to its end unseen, and its job frees the PCM.
    pending.clear();
    decoder->Clear();
    samples.clear();
    instances.clear();
    deleted.clear();
    return true;
}

bool SampleManager::Exit()
{
    loaders.clear();
    RemoveAllSamples();
    // Comes after the samples, which stop their buffers as they are destroyed.
    device.reset();
    return true;
}

std::vector<Sample*> SampleManager::GetInstances(const char* name)
{
    // The caller gets the instances with their sound attached, duplicates included, after waiting
    // for the decoding if need be.
    AttachPending(name, false);
    std::vector<Sample*> found;
    const auto [first, last] = instances.equal_range(name);
    for (auto entry = first; entry != last; ++entry) {
        found.push_back(entry->second.get());
    }
    return found;
}

void SampleManager::Serialize(Serializer* serializer, const char* name)
{
    if (!SoundEngine::Instance()->IsEnabled()) {
        return;
    }
    serializer->BeginSection("Sample Manager", name);
    // Counts loaded samples and not their duplicates, which Load makes afresh on reading.
    int count = int(samples.size());
    if (serializer->IsWriting()) {
        serializer->Hint("hide", "");
        serializer->Value("Count", &count);
        int i = 0;
        for (const auto& [sampleName, sample] : samples) {
            String nameValue = sampleName;
            String fileName = sample->GetFileName();
            int flags = sample->GetFlags();
            serializer->Value(FormatString("sample %d", i).c_str(), &nameValue);
            serializer->Hint("filename [SoundFiles|*.wav;*.ogg|All|*.*]", "");
            serializer->Value(FormatString("sample filename %d", i).c_str(), &fileName);
            serializer->Value(FormatString("sample flags %d", i).c_str(), &flags);
            ++i;
        }
    } else {
        serializer->Value("Count", &count);
        // Reading replaces the whole set, and pointers to earlier instances end here.
        RemoveAllSamples();
        for (int i = 0; i < count; ++i) {
            String sampleName;
            String fileName;
            int flags = 0;
            serializer->Value(FormatString("sample %d", i).c_str(), &sampleName);
            serializer->Value(FormatString("sample filename %d", i).c_str(), &fileName);
            serializer->Value(FormatString("sample flags %d", i).c_str(), &flags);
            // The result is not checked: an entry that cannot be loaded is left out and the rest
            // still follow.
            Load(sampleName.c_str(), fileName.c_str(), flags);
        }
    }
    // Create and Delete are commands and not stored state: they are written empty and act only
    // when a name is read back. A created sample starts with an empty file name and both control
    // flags.
    String create;
    serializer->Value("Create", &create);
    if (serializer->IsReading() && !create.empty()) {
        Load(create.c_str(), "", EditorFlags);
        serializer->Hint("changed", "");
    }
    String remove;
    serializer->Value("Delete", &remove);
    if (serializer->IsReading() && !remove.empty()) {
        DeleteSample(remove.c_str());
        serializer->Hint("changed", "");
    }
    serializer->EndSection();
    if (serializer->IsReading()) {
        // Comes before the deleted list is cleared, so that the sound engine is told to forget its
        // instances before those that a Delete has just put there are destroyed.
        SoundEngine::Instance()->ForgetInstances();
        deleted.clear();
    }
}
