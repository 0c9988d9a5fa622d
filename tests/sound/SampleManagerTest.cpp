/*
 * Tests the sample store through its public calls: loading, conversion of the PCM, handing out
 * instances, late decoding of Ogg sounds, deletion and the settings page. The tests write sound
 * files into a loose directory, load them under a sample name, and judge by the instances, the
 * pulled output and the number of matching log lines. Host paths use forward slashes, while the
 * manager is given backslashes. The manager is a singleton, and samples stay loaded within a test
 * until they are deleted.
 */
#include "platform/audio/AudioBuffer.h"
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"
#include "sound/Sample.h"
#include "tests/engine/HugeFile.h"
#include "tests/sound/ListingSerializer.h"
#include "tests/sound/SoundFiles.h"
#include "tests/sound/SoundTest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{

using Listing = std::vector<std::string>;

class SampleManagerTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Both files last a tenth of a second: 4410 frames at 44100 Hz and 2205 at 22050 Hz. Once
        // the first is mixed and halved, they have the same length.
        WriteLoose("sfx/stereo.wav", WavFile(44100, 2, 16, SinePcm(44100, 2, 4410)));
        WriteLoose("sfx/mono.wav", WavFile(22050, 1, 16, SinePcm(22050, 1, 2205)));
    }

    static SampleManager* Manager() { return SampleManager::Instance(); }

    // The game's name of a loose file: backslashes for slashes.
    static std::string GameName(std::string hostPath)
    {
        std::replace(hostPath.begin(), hostPath.end(), '/', '\\');
        return hostPath;
    }
};

// Runs Resample on a copy of the samples and returns what it leaves.
// The PCM bytes a decoding of the Ogg file gives.
std::string DecodedPcm(const std::string& ogg)
{
    PcmFormat out;
    EXPECT_TRUE(OggLoader::Decode(reinterpret_cast<const uint8_t*>(ogg.data()), int(ogg.size()), "ogg", out));
    std::string pcm(reinterpret_cast<const char*>(out.data), size_t(out.bytes));
    std::free(out.data);
    return pcm;
}

// Takes rate, bits, channels and frames from the caller's format, and sets bytes and data itself
// from the samples. Resample changes the sound through that same format, so the result is sized
// from format.bytes after the call and not from the input. On return the data has been freed, and
// callers may read only the numbers left in format.
std::vector<int16_t> Resampled(PcmFormat& format, const std::vector<int16_t>& samples)
{
    format.bytes = int(samples.size() * 2);
    format.data = static_cast<uint8_t*>(std::malloc(size_t(format.bytes)));
    std::memcpy(format.data, samples.data(), size_t(format.bytes));
    SampleManager::Resample(format, "resampled.wav");
    std::vector<int16_t> result(size_t(format.bytes) / 2);
    std::memcpy(result.data(), format.data, result.size() * 2);
    std::free(format.data);
    return result;
}

TEST_F(SampleManagerTest, ResampleMixesStereoToMonoAndHalvesHighRates)
{
    PcmFormat stereo{22050, 16, 2, 2};
    // Each pair is averaged with the division rounding toward zero: -3 and 0 give -3 / 2 = -1,
    // where rounding down would give -2; 1 and 2 give 3 / 2 = 1.
    EXPECT_EQ(Resampled(stereo, {-3, 0, 1, 2}), (std::vector<int16_t>{-1, 1}));
    EXPECT_EQ(stereo.channels, 1);
    EXPECT_EQ(stereo.rate, 22050);
    EXPECT_EQ(stereo.frames, 2);

    PcmFormat cd{44100, 16, 2, 4};
    // Mixing gives 15, 35, 55 and 75; halving the rate then keeps every second value, 15 and 55.
    // Averaging neighbours would give 25 and 65 instead.
    EXPECT_EQ(Resampled(cd, {10, 20, 30, 40, 50, 60, 70, 80}), (std::vector<int16_t>{15, 55}));
    EXPECT_EQ(cd.rate, 22050);
    EXPECT_EQ(cd.frames, 2);

    // Marks the limit from both sides: 22100 Hz stays, while 22101 Hz is halved in whole numbers
    // to 11050. 48000 Hz is halved only once, although 24000 is still above the limit.
    const struct {
        int rate;
        int after;
    } rates[] = {{48000, 24000}, {22100, 22100}, {22101, 11050}};
    for (const auto& test : rates) {
        PcmFormat mono{test.rate, 16, 1, 4};
        Resampled(mono, {1, 2, 3, 4});
        EXPECT_EQ(mono.rate, test.after);
    }

    // Two frames of two one-byte channels fill the same four bytes as the two 16-bit values passed
    // below.
    PcmFormat eightBit{44100, 8, 2, 2};
    Resampled(eightBit, {0x1234, 0x5678});
    EXPECT_EQ(eightBit.rate, 44100);
    EXPECT_EQ(eightBit.channels, 2);
    EXPECT_EQ(LogCount("***WARNING: SampleManager::Resample not 16bit samples: resampled.wav"), 1);
}

TEST_F(SampleManagerTest, ALoadGivesFiveInstancesOnOneMemory)
{
    ASSERT_TRUE(Manager()->Load("shot", "sfx\\stereo.wav", Sample::VolumeFlag));
    const std::vector<Sample*> instances = Manager()->GetInstances("shot");
    ASSERT_EQ(instances.size(), 5u);
    for (Sample* instance : instances) {
        ASSERT_NE(instance->GetBuffer(), nullptr);
        EXPECT_EQ(instance->GetBuffer()->GetFormat().rate, 22050);
        EXPECT_EQ(instance->GetBuffer()->GetFormat().channels, 1);
        EXPECT_EQ(instance->GetBuffer()->GetSize(), 2205 * 2);
    }
    EXPECT_EQ(LogCount("SampleManager::CreateSample sfx\\stereo.wav"), 1);

    // A duplicate sounds: one second of pulled output hears the sound and its end.
    instances[3]->Play();
    EXPECT_GT(PeakOf(Pull(2048)), 3000);
    Pull(44100);
    EXPECT_FALSE(instances[3]->IsPlaying());

    // A looping instance counts as taken, so the next request gets the following one in order.
    // With all five taken, the first is stopped and handed out again while the second still plays.
    for (Sample* instance : instances) {
        EXPECT_EQ(Manager()->GetFreeInstance("shot"), instance);
        instance->PlayLooped();
    }
    EXPECT_EQ(Manager()->GetFreeInstance("shot"), instances[0]);
    EXPECT_FALSE(instances[0]->IsPlaying());
    EXPECT_TRUE(instances[1]->IsPlaying());

    // A second load under a used name adds to it and replaces nothing: the old five keep their
    // places and pointers, and the new file's five follow from index 5. The sample count goes by
    // loads, so it is 2 and not 10.
    ASSERT_TRUE(Manager()->Load("shot", "sfx\\mono.wav", 0));
    const std::vector<Sample*> both = Manager()->GetInstances("shot");
    ASSERT_EQ(both.size(), 10u);
    EXPECT_TRUE(std::equal(instances.begin(), instances.end(), both.begin()));
    EXPECT_EQ(both[5]->GetFileName(), "sfx\\mono.wav");
    EXPECT_EQ(Manager()->GetSampleCount(), 2);
}

// What the mixer holds for an instance.
std::vector<uint8_t> BytesOf(Sample* sample)
{
    AudioBuffer::Regions regions;
    EXPECT_EQ(sample->GetBuffer()->Lock(0, sample->GetBuffer()->GetSize(), regions), AudioResult::Ok);
    std::vector<uint8_t> bytes(regions.first, regions.first + regions.firstBytes);
    sample->GetBuffer()->Unlock(regions);
    return bytes;
}

TEST_F(SampleManagerTest, AnOggSoundDecodesAfterItsLoadAndSoundsTheSame)
{
    // Resampled once whatever its rate: halved once from 44100 and 48000 alike.
    const struct {
        int rate;
        int kept;
    } rates[] = {{44100, 22050}, {48000, 24000}};
    for (const auto& test : rates) {
        SCOPED_TRACE(test.rate);
        // A load under a used name appends, so without this the second round would find ten
        // instances and compare the first round's sound.
        Manager()->RemoveAllSamples();
        const std::string pcm = SinePcm(test.rate, 2, 3 * test.rate);
        WriteLoose("sfx/cue.ogg", OggFile(test.rate, 2, pcm));
        // Vorbis is lossy, so the WAV file gets the decoded PCM and not the samples that were
        // encoded; otherwise the two sounds could not match byte for byte.
        WriteLoose("sfx/cue.wav", WavFile(test.rate, 2, 16, DecodedPcm(OggFile(test.rate, 2, pcm))));
        ASSERT_TRUE(Manager()->Load("cue", "sfx\\cue.ogg", Sample::VolumeFlag));
        ASSERT_TRUE(Manager()->Load("same", "sfx\\cue.wav", Sample::VolumeFlag));

        // Asked for by name, the sound is there whole: five instances on the PCM a decoding at the load gives.
        const std::vector<Sample*> instances = Manager()->GetInstances("cue");
        ASSERT_EQ(instances.size(), 5u);
        const std::vector<Sample*> same = Manager()->GetInstances("same");
        ASSERT_EQ(same.size(), 5u);
        EXPECT_EQ(instances[0]->GetBuffer()->GetFormat().rate, test.kept);
        EXPECT_EQ(instances[0]->GetBuffer()->GetFormat().channels, 1);
        EXPECT_EQ(BytesOf(instances[4]), BytesOf(same[0]));

        // Played, it mixes exactly as the same PCM loaded from a WAV file.
        Sample* cue = Manager()->GetFreeInstance("cue");
        cue->Play();
        const std::vector<int16_t> decodedLater = Pull(4096);
        // Stopped before the other sample starts, or the second pull would mix both and differ.
        cue->Stop();
        Manager()->GetFreeInstance("same")->Play();
        EXPECT_EQ(decodedLater, Pull(4096));
        EXPECT_GT(PeakOf(decodedLater), 3000);
        Manager()->GetFreeInstance("same")->Stop();
    }
    EXPECT_EQ(LogCount("OggLoader::Load sfx\\cue.ogg"), 2);
    EXPECT_EQ(LogCount("***ERROR"), 0);
    EXPECT_EQ(LogCount("***WARNING"), 0);
}

// A foreign file is refused within Load, which logs the error at once, still returns true and
// leaves one instance instead of five. Good files may still be decoding when Load returns, and the
// test deletes them by name or clears the whole store right then. A later load under the same name
// must work as if nothing had been dropped.
TEST_F(SampleManagerTest, OggSoundsStillDecodingCanBeDroppedOrRefusedAtTheirLoad)
{
    WriteLoose("sfx/cue.ogg", OggFile(22050, 1, SinePcm(22050, 1, 4 * 22050)));
    WriteLoose("sfx/broken.ogg", "RIFF....WAVEfmt ");
    ASSERT_TRUE(Manager()->Load("broken", "sfx\\broken.ogg", 0));
    EXPECT_EQ(LogCount("***ERROR: OggLoader: <sfx\\broken.ogg> does not appear to be an Ogg bitstream."), 1);
    EXPECT_EQ(Manager()->GetInstances("broken").size(), 1u);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Manager()->Load("cue", "sfx\\cue.ogg", 0));
    }
    EXPECT_TRUE(Manager()->DeleteSample("cue"));
    EXPECT_TRUE(Manager()->GetInstances("cue").empty());
    ASSERT_TRUE(Manager()->Load("cue", "sfx\\cue.ogg", 0));
    ASSERT_TRUE(Manager()->Load("other", "sfx\\cue.ogg", 0));
    Manager()->RemoveAllSamples();
    EXPECT_EQ(Manager()->GetSampleCount(), 0);

    ASSERT_TRUE(Manager()->Load("cue", "sfx\\cue.ogg", 0));
    Manager()->FinishDecoding();
    EXPECT_EQ(Manager()->GetInstances("cue").size(), 5u);
}

TEST_F(SampleManagerTest, UnknownNamesAndFilesStaySilent)
{
    // The two loaded names lie on either side of b in sort order, so a lookup that settled for a
    // neighbour would return an instance instead of null.
    ASSERT_TRUE(Manager()->Load("a", "sfx\\mono.wav", 0));
    ASSERT_TRUE(Manager()->Load("c", "sfx\\mono.wav", 0));
    EXPECT_EQ(Manager()->GetFreeInstance("b"), nullptr);

    // A file that gives no sound still makes a sample: Load returns true, and the name has a
    // single instance on which Play has no effect.
    ASSERT_TRUE(Manager()->Load("quiet", "sfx\\notes.txt", 0));
    EXPECT_EQ(LogCount("***ERROR: SampleManager::Load could not load filename sfx\\notes.txt"), 1);
    const std::vector<Sample*> quiet = Manager()->GetInstances("quiet");
    ASSERT_EQ(quiet.size(), 1u);
    quiet[0]->Play();
    EXPECT_FALSE(quiet[0]->IsPlaying());

    // A missing file of a known kind: the missing file is named and the sample is silent.
    ASSERT_TRUE(Manager()->Load("gone", "sfx\\gone.wav", 0));
    EXPECT_EQ(Manager()->GetInstances("gone")[0]->GetBuffer(), nullptr);
    EXPECT_EQ(LogCount("FileUtil::FileLength: file not found: sfx\\gone.wav"), 1);
    EXPECT_EQ(LogCount("CreateSoundBuffer"), 0);
}

// Every damaged sound file is refused with one line that says what is wrong and names the file, and its
// sample stays silent; nothing further blames the buffer or the resampling.
TEST_F(SampleManagerTest, DamagedSoundFilesSayWhatIsWrongAndWhere)
{
    const std::string emptyOgg = OggFile(22050, 1, "");
    std::string adpcm = WavFile(22050, 1, 16, SinePcm(22050, 1, 100));
    // Byte 20 of the WAV header starts the little-endian format tag, where 2 replaces the 1 of
    // PCM. Bytes 24 to 27 hold the sample rate, and four 0xff bytes read as 4294967295.
    adpcm[20] = 2;
    std::string allOnes = WavFile(22050, 1, 16, SinePcm(22050, 1, 100));
    allOnes.replace(24, 4, "\xff\xff\xff\xff");
    const struct {
        const char* file;
        std::string bytes;
        int flags;
        const char* line;
    } cases[] = {
        {"sfx/empty.wav", "", 0, "WavLoader: <sfx\\empty.wav> is empty"},
        {"sfx/adpcm.wav", adpcm, 0, "WavLoader: <sfx\\adpcm.wav> is stored in format 2; only PCM (1) is decoded"},
        {"sfx/fast.wav", allOnes, 0,
         "WavLoader: <sfx\\fast.wav> has a rate of 4294967295 Hz; only 100 to 100000 Hz are played"},
        {"sfx/empty.ogg", "", 0, "OggLoader: <sfx\\empty.ogg> is empty"},
        {"sfx/silent.ogg", emptyOgg, 0, "OggLoader: <sfx\\silent.ogg> holds no sound"},
        {"sfx/text.ogg", "not a sound at all", 0, "OggLoader: <sfx\\text.ogg> does not appear to be an Ogg bitstream."},
        {"music/empty.ogg", "", Sample::StreamFlag, "OggStream: <music\\empty.ogg> is empty"},
        {"music/text.ogg", "RIFF....WAVEfmt ", Sample::StreamFlag,
         "OggStream: <music\\text.ogg> does not appear to be an Ogg bitstream."},
        {"sfx/video.ogg", VideoOnlyOgg(), 0,
         "OggLoader: <sfx\\video.ogg> holds no audio stream: its Ogg streams are of another kind, a video perhaps."},
        {"music/video.ogg", VideoOnlyOgg(), Sample::StreamFlag,
         "OggStream: <music\\video.ogg> holds no audio stream: its Ogg streams are of another kind, a video perhaps."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteLoose(c.file, c.bytes);
        const std::string name = GameName(c.file);
        // The total is taken before each load, so the check after it catches any second error line
        // besides the expected one.
        const int errors = LogCount("***ERROR");
        ASSERT_TRUE(Manager()->Load(c.file, name.c_str(), c.flags));
        Manager()->FinishDecoding();
        SoundEngine::Instance()->Update(0.0f); // lines of a decoding thread reach the log here
        EXPECT_EQ(LogCount(std::string("***ERROR: ") + c.line), 1);
        EXPECT_EQ(LogCount("***ERROR"), errors + 1);
        const std::vector<Sample*> instances = Manager()->GetInstances(c.file);
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(instances[0]->GetBuffer(), nullptr);
    }
    EXPECT_EQ(LogCount("CreateSoundBuffer"), 0);
    EXPECT_EQ(LogCount("Resample"), 0);
}

// A gigabyte of something else is refused from its first bytes, without reading the rest.
TEST_F(SampleManagerTest, HugeFilesOfAnotherKindAreRefusedFromTheirHeader)
{
    const struct {
        const char* file;
        int flags;
        const char* line;
    } cases[] = {
        {"music/level.ogg", Sample::StreamFlag,
         "OggStream: <music\\level.ogg> does not appear to be an Ogg bitstream."},
        {"sfx/blast.ogg", 0, "OggLoader: <sfx\\blast.ogg> does not appear to be an Ogg bitstream."},
        {"sfx/blast.wav", 0, "WavLoader: could not find WAVE chunk in <sfx\\blast.wav>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // RIFX is neither the OggS that starts an Ogg page nor the RIFF that starts a WAV file, so
        // the first four bytes are enough for a refusal. Reading the whole file would push peak
        // memory past the allowance checked below.
        WriteHugeFile(directory / c.file, "RIFX");
        const std::string name = GameName(c.file);
        const size_t peak = PeakMemory();
        ASSERT_TRUE(Manager()->Load(c.file, name.c_str(), c.flags));
        EXPECT_LT(PeakMemory(), peak + HugeFileReadAllowance);
        EXPECT_EQ(LogCount(std::string("***ERROR: ") + c.line), 1);
        std::filesystem::remove(directory / c.file);
    }
}

// Sound files of lengths an int does not hold, or 32 bits hold only modulo 4 GiB, are refused with their length.
TEST_F(SampleManagerTest, SoundFilesBeyondTheLimitAreRefusedWithTheirLength)
{
    // 2 GiB is 2147483648, one more than a 32-bit int can hold. 4 GiB and 4 KiB cut to 32 bits
    // leaves 4096, which would pass as an ordinary small file. The length must therefore meet the
    // limit of 1073741824 at its full width.
    const struct {
        const char* file;
        int flags;
        uintmax_t length;
    } cases[] = {
        {"music/long.ogg", Sample::StreamFlag, TwoGiB},
        {"sfx/long.ogg", 0, FourGiBAnd4KiB},
        {"sfx/long.wav", 0, TwoGiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteHugeFile(directory / c.file, "RIFF", c.length);
        const std::string name = GameName(c.file);
        const size_t peak = PeakMemory();
        Manager()->Load(c.file, name.c_str(), c.flags);
        EXPECT_LT(PeakMemory(), peak + HugeFileReadAllowance);
        EXPECT_EQ(LogCount("<" + name + "> is " + std::to_string(c.length) + " bytes long, more than the 1073741824"),
                  1);
        EXPECT_EQ(LogCount("is empty"), 0);
        std::filesystem::remove(directory / c.file);
    }
}

TEST_F(SampleManagerTest, VolumeIsSetInHundredthsOfDecibel)
{
    // The expected values follow 2000 * log10(volume) in whole numbers: 0.5 gives -602 and 0.00001
    // gives -10000. That is also the floor for zero and negative volumes, which have no logarithm.
    // 2.0 gives 602, so the conversion itself does not stop at full volume.
    const struct {
        float volume;
        int hundredths;
    } table[] = {{1.0f, 0}, {0.5f, -602}, {0.00001f, -10000}, {0.0f, -10000}, {-1.0f, -10000}, {2.0f, 602}};
    for (const auto& row : table) {
        EXPECT_EQ(Sample::ToHundredthsOfDecibel(row.volume), row.hundredths) << row.volume;
    }
    ASSERT_TRUE(Manager()->Load("shot", "sfx\\mono.wav", Sample::VolumeFlag));
    Sample* sample = Manager()->GetFreeInstance("shot");
    sample->SetVolume(0.5f);
    EXPECT_EQ(sample->GetBuffer()->GetVolume(), -602);
    // 602 lies above 0, the loudest a buffer plays, so the buffer keeps the -602 set before.
    sample->SetVolume(2.0f);
    EXPECT_EQ(sample->GetBuffer()->GetVolume(), -602);
}

TEST_F(SampleManagerTest, DeletedSamplesStopAtOnce)
{
    ASSERT_TRUE(Manager()->Load("loop", "sfx\\mono.wav", 0));
    Sample* playing = Manager()->GetFreeInstance("loop");
    // A loop does not end by itself, so the stop checked below can come only from the deletion.
    playing->PlayLooped();
    EXPECT_TRUE(Manager()->DeleteSample("loop"));
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_TRUE(Manager()->GetInstances("loop").empty());
    EXPECT_EQ(Manager()->GetSampleCount(), 0);
    EXPECT_FALSE(Manager()->DeleteSample("loop"));
}

TEST_F(SampleManagerTest, SettingsPageListsAndReloadsTheSamples)
{
    ASSERT_TRUE(Manager()->Load("shot", "sfx\\stereo.wav", 1));
    ASSERT_TRUE(Manager()->Load("music", "sfx\\mono.wav", 5));
    ListingSerializer writer(true);
    Manager()->Serialize(&writer, "Sample Manager");
    // Samples are listed by name and not in the order of loading: music comes before shot. The
    // numbers in the keys are positions in that order. Create and Delete close the page as fields
    // through which a reading pass adds or removes a sample.
    const Listing written = {"[Sample Manager] Sample Manager",
                             "hint hide",
                             "Count=2",
                             "sample 0=music",
                             "hint filename [SoundFiles|*.wav;*.ogg|All|*.*]",
                             "sample filename 0=sfx\\mono.wav",
                             "sample flags 0=5",
                             "sample 1=shot",
                             "hint filename [SoundFiles|*.wav;*.ogg|All|*.*]",
                             "sample filename 1=sfx\\stereo.wav",
                             "sample flags 1=1",
                             "Create=",
                             "Delete=",
                             "end"};
    EXPECT_EQ(writer.listing, written);

    ListingSerializer reader(false);
    reader.values = {{"Count", "1"},
                     {"sample 0", "step"},
                     {"sample filename 0", "sfx\\mono.wav"},
                     {"sample flags 0", "2"},
                     {"Create", "new one"}};
    // Reading replaces the whole set: shot goes, although the table does not name it, and step is
    // loaded. The name under Create adds a second sample with flags 3, which sorts before step and
    // so takes position 0 in the next listing.
    Manager()->Serialize(&reader, "Sample Manager");
    EXPECT_TRUE(Manager()->GetInstances("shot").empty());
    EXPECT_EQ(Manager()->GetInstances("step").size(), 5u);
    ListingSerializer again(true);
    Manager()->Serialize(&again, "Sample Manager");
    EXPECT_EQ(again.listing[2], "Count=2");
    EXPECT_EQ(again.listing[3], "sample 0=new one");
    EXPECT_EQ(again.listing[5], "sample filename 0=");
    EXPECT_EQ(again.listing[6], "sample flags 0=3");

    ListingSerializer clear(false);
    clear.values = {{"Count", "0"}, {"Delete", "new one"}};
    Manager()->Serialize(&clear, "Sample Manager");
    EXPECT_EQ(Manager()->GetSampleCount(), 0);
}

TEST_F(SampleManagerTest, WithoutSoundNothingLoadsAndThePageIsEmpty)
{
    SoundEngine::Instance()->SetEnabled(false);
    // With sound off Load returns false, unlike for a bad file, where it returns true with a
    // silent sample. The page writes no line at all, not even its section.
    EXPECT_FALSE(Manager()->Load("shot", "sfx\\mono.wav", 0));
    EXPECT_EQ(Manager()->CreateSample("shot", "sfx\\mono.wav", 0), nullptr);
    ListingSerializer writer(true);
    Manager()->Serialize(&writer, "Sample Manager");
    EXPECT_TRUE(writer.listing.empty());
}

TEST_F(SampleManagerTest, InitWithoutADeviceSaysSoOnce)
{
    // Exit comes first so that Init runs anew, and the failing mode is set before Init because
    // that is where the device is opened. The lists of loaders are logged all the same, and the
    // failure leaves a single error line.
    Manager()->Exit();
    Debug::Instance()->Init();
    AudioDevice::SetOpenMode(AudioDevice::OpenMode::Failing);
    EXPECT_FALSE(Manager()->Init(nullptr));
    EXPECT_EQ(Manager()->GetDevice(), nullptr);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Registered Sample Loading types\n  OggLoader\n  WavLoader\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Registered Sample Stream types\n  OggStream\n"), std::string::npos);
    EXPECT_EQ(LogCount("SampleManager: DirectSoundCreate (1)"), 1);
    EXPECT_EQ(LogCount("***ERROR"), 1);
}

} // namespace
