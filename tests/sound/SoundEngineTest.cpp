/*
 * Tests the sound engine from registered effects to pulled output. An effect names a sample with a
 * volume and a maximum distance; a voice plays an effect, and Update gives the voice an instance
 * of the sample and sets that instance's buffer volume. Tests therefore call Update after starting
 * a voice and before they look at its instance or pull output. Levels are checked as the buffer's
 * hundredths of a decibel and as peaks of the mix. The engine, the volume parameters and the
 * listener position are shared state.
 */
#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/Vector3.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/os/MessageBox.h"
#include "sound/Sample.h"
#include "sound/SoundFxInfo.h"
#include "sound/Voice.h"
#include "sound/Voice3D.h"
#include "tests/sound/ListingSerializer.h"
#include "tests/sound/SoundFiles.h"
#include "tests/sound/SoundTest.h"

#include <algorithm>
#include <cmath>

namespace
{

Vector3 listenerPosition;

bool Listener(Vector3& position)
{
    position = listenerPosition;
    return true;
}

class SoundEngineTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The position is a global that Listener copies out at each call, so it goes back to the
        // default before every test.
        listenerPosition = Vector3();
        Engine()->SetListener(Listener);
        WriteLoose("sfx/shot.wav", WavFile(22050, 1, 16, SinePcm(22050, 1, 2205)));
        ASSERT_TRUE(Engine()->LoadSample("shot", "sfx\\shot.wav", Sample::VolumeFlag));
    }
    void TearDown() override
    {
        // A hook may be a lambda with references to locals of the test body, which are gone by
        // now, so it is taken out before the base tear-down runs.
        SetMessageBoxHook(nullptr);
        SoundTest::TearDown();
    }

    static SoundEngine* Engine() { return SoundEngine::Instance(); }

    // The new info goes to the engine, and no test deletes it. With a maxDistance of 0 the effect
    // does not fade with distance.
    static SoundFxInfo* Effect(const char* name, const char* sampleName, float volume, float maxDistance)
    {
        auto* info = new SoundFxInfo;
        info->sampleName = sampleName;
        info->volume = volume;
        info->maxDistance = maxDistance;
        Engine()->RegisterFx(name, info);
        return info;
    }

    static int PlayingInstances(const char* name)
    {
        int playing = 0;
        for (Sample* instance : SampleManager::Instance()->GetInstances(name)) {
            playing += instance->IsPlaying();
        }
        return playing;
    }

    // Needs a voice that already has an instance with a buffer, so call it only after an Update
    // has started the voice.
    static int VolumeOf(const Voice* voice) { return voice->GetInstance()->GetBuffer()->GetVolume(); }
};

TEST_F(SoundEngineTest, PositionalEffectsFadeWithDistance)
{
    Effect("everywhere", "shot", 1.0f, 0.0f);
    Effect("near", "shot", 0.8f, 50.0f);

    const Vector3 farAway(1000.0f, 0.0f, 0.0f);
    Voice3D* far = Engine()->Play3D("everywhere", &farAway);
    ASSERT_NE(far, nullptr);
    Engine()->Update(0.016f);
    ASSERT_NE(far->GetInstance(), nullptr);
    EXPECT_TRUE(far->GetInstance()->IsPlaying());
    EXPECT_EQ(VolumeOf(far), 0);
    const int fullPeak = PeakOf(Pull(1024));
    Engine()->Update(0.016f);
    EXPECT_EQ(VolumeOf(far), 0);
    Engine()->RemoveAllVoices();
    for (Sample* instance : SampleManager::Instance()->GetInstances("shot")) {
        instance->Stop();
    }

    // 60 lies beyond the maximum distance of 50: Play3D still returns a voice, but the next update
    // drops it and leaves no instance playing.
    const Vector3 outside(60.0f, 0.0f, 0.0f);
    ASSERT_NE(Engine()->Play3D("near", &outside), nullptr);
    Engine()->Update(0.016f);
    EXPECT_EQ(Engine()->GetVoiceCount(), 0);
    EXPECT_EQ(PlayingInstances("shot"), 0);

    // Half way: half the effect's volume from the first mixed block on.
    const Vector3 halfWay(0.0f, 0.0f, 25.0f);
    Voice3D* half = Engine()->Play3D("near", &halfWay);
    ASSERT_NE(half, nullptr);
    Engine()->Update(0.016f);
    // 0.8 * (1 - 25 / 50) = 0.4. A second update must give the same value, so the fading may not
    // be applied on top of its own last result.
    EXPECT_EQ(VolumeOf(half), Sample::ToHundredthsOfDecibel(0.4f));
    Engine()->Update(0.016f);
    EXPECT_EQ(VolumeOf(half), Sample::ToHundredthsOfDecibel(0.4f));
    const int halfPeak = PeakOf(Pull(1024));
    EXPECT_NEAR(double(halfPeak) / fullPeak, 0.4, 0.05);

    // Without a listener (the menu has no player) a positional voice counts as beside it.
    Engine()->SetListener(nullptr);
    Voice3D* unheard = Engine()->Play3D("near", &outside);
    Engine()->Update(0.016f);
    ASSERT_NE(unheard->GetInstance(), nullptr);
    EXPECT_TRUE(unheard->GetInstance()->IsPlaying());
}

TEST_F(SoundEngineTest, OnlyTheVoiceNamedMusicFollowsTheMusicVolume)
{
    WriteLoose("music/theme.wav", WavFile(22050, 1, 16, SinePcm(22050, 1, 22050)));
    ASSERT_TRUE(Engine()->LoadSample("theme", "music\\theme.wav", Sample::VolumeFlag));
    Effect("music", "theme", 1.0f, 0.0f);
    WW2Parameters::Instance()->musicVolume = 0.5f;
    WW2Parameters::Instance()->sfxVolume = 0.3f;

    auto* music = new Voice;
    music->SetName("music");
    music->SetEffect(Engine()->FindFx("music"));
    ASSERT_TRUE(Engine()->AddVoice(music));
    EXPECT_FALSE(music->UsesEffectsVolume());
    music->PlayLooped();
    Engine()->Update(0.016f);
    ASSERT_NE(music->GetInstance(), nullptr);
    EXPECT_TRUE(music->GetInstance()->IsPlaying());
    EXPECT_EQ(VolumeOf(music), Sample::ToHundredthsOfDecibel(0.5f));
    Engine()->Update(0.016f);
    EXPECT_EQ(VolumeOf(music), Sample::ToHundredthsOfDecibel(0.5f));
    WW2Parameters::Instance()->musicVolume = 0.8f;
    Engine()->Update(0.016f);
    EXPECT_EQ(VolumeOf(music), Sample::ToHundredthsOfDecibel(0.8f));

    auto* other = new Voice;
    // The effect is the same, but the name is compared with case: Music is not music, so the
    // effects volume of 0.3 applies.
    other->SetName("Music");
    other->SetEffect(Engine()->FindFx("music"));
    ASSERT_TRUE(Engine()->AddVoice(other));
    EXPECT_TRUE(other->UsesEffectsVolume());
    other->PlayLooped();
    Engine()->Update(0.016f);
    EXPECT_EQ(VolumeOf(other), Sample::ToHundredthsOfDecibel(0.3f));

    // A stopped looped voice lets its instance go at the next update and stays in the list.
    music->Stop();
    Engine()->Update(0.016f);
    EXPECT_EQ(music->GetInstance(), nullptr);
    EXPECT_EQ(Engine()->GetVoiceCount(), 2);
}

// The options' effects volume scales every effect voice, positional or not, and a change is heard in the
// very next block.
TEST_F(SoundEngineTest, EffectsVolumeTurnsEveryEffectVoiceDownAtOnce)
{
    WriteLoose("sfx/engine.wav", WavFile(22050, 1, 16, SinePcm(22050, 1, 22050)));
    ASSERT_TRUE(Engine()->LoadSample("engine", "sfx\\engine.wav", Sample::VolumeFlag));
    Effect("gun", "engine", 1.0f, 0.0f);
    Effect("blast", "engine", 1.0f, 100.0f);
    // Measured with the volumes as set-up leaves them, this peak is the reference for the shares
    // below. Voices and instances are cleared afterwards so that the reference sound does not run
    // into the measurements.
    const int fullPeak = [] {
        auto* plain = new Voice;
        plain->SetName("gun");
        plain->SetEffect(Engine()->FindFx("gun"));
        Engine()->AddAutoDeleteVoice(plain);
        plain->Play();
        Engine()->Update(0.016f);
        const int peak = PeakOf(Pull(1024));
        Engine()->RemoveAllVoices();
        for (Sample* instance : SampleManager::Instance()->GetInstances("engine")) {
            instance->Stop();
        }
        return peak;
    }();
    ASSERT_GT(fullPeak, 10000);

    auto* plain = new Voice;
    plain->SetName("gun");
    plain->SetEffect(Engine()->FindFx("gun"));
    ASSERT_TRUE(Engine()->AddVoice(plain));
    const Vector3 halfWay(50.0f, 0.0f, 0.0f);
    auto* positional = new Voice3D;
    positional->SetName("blast");
    positional->SetEffect(Engine()->FindFx("blast"));
    positional->SetPosition(halfWay);
    ASSERT_TRUE(Engine()->AddVoice(positional));
    // The positional voice stands at 50 of 100 units and so keeps half: with an effects volume of
    // 0.12 the plain voice plays at 0.12 and the positional one at 0.06.
    const struct {
        float effectsVolume;
        float plainShare;
        float positionalShare;
    } cases[] = {{0.5f, 0.5f, 0.25f}, {0.12f, 0.12f, 0.06f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.5f}};
    plain->PlayLooped();
    positional->PlayLooped();
    for (const auto& c : cases) {
        WW2Parameters::Instance()->sfxVolume = c.effectsVolume;
        Engine()->Update(0.016f);
        ASSERT_NE(plain->GetInstance(), nullptr);
        ASSERT_NE(positional->GetInstance(), nullptr);
        EXPECT_EQ(VolumeOf(plain), Sample::ToHundredthsOfDecibel(c.plainShare)) << c.effectsVolume;
        EXPECT_EQ(VolumeOf(positional), Sample::ToHundredthsOfDecibel(c.positionalShare)) << c.effectsVolume;
        // Both voices play the same sample on separate instances, so one is stopped while the
        // other is measured. Both loop again by the end of the round, since an update lets go of
        // an instance whose sound has ended.
        positional->GetInstance()->Stop();
        EXPECT_NEAR(PeakOf(Pull(1024)), fullPeak * c.plainShare, fullPeak * 0.02 + 1) << c.effectsVolume;
        plain->GetInstance()->Stop();
        positional->GetInstance()->PlayLooped();
        EXPECT_NEAR(PeakOf(Pull(1024)), fullPeak * c.positionalShare, fullPeak * 0.02 + 1) << c.effectsVolume;
        plain->GetInstance()->PlayLooped();
    }
}

// Full-scale effects played together (an explosion beside gunfire) stay below full scale, while a quiet
// effect alone keeps the level its volumes give it.
TEST_F(SoundEngineTest, LoudEffectsTogetherStayBelowFullScale)
{
    std::string loudPcm;
    for (int i = 0; i < 22050; ++i) {
        const int16_t sample = int16_t(31000.0 * std::sin(2.0 * M_PI * 110.0 * i / 22050));
        loudPcm += char(sample & 0xFF);
        loudPcm += char((sample >> 8) & 0xFF);
    }
    WriteLoose("sfx/blast.wav", WavFile(22050, 1, 16, loudPcm));
    ASSERT_TRUE(Engine()->LoadSample("blast", "sfx\\blast.wav", Sample::VolumeFlag));
    Effect("explosion", "blast", 1.0f, 250.0f);
    Effect("weapon shoot", "blast", 1.0f, 0.0f);
    Effect("quiet", "shot", 0.3f, 0.0f);
    const Vector3 beside(1.0f, 0.0f, 0.0f);
    for (float effectsVolume : {0.5f, 1.0f}) {
        WW2Parameters::Instance()->sfxVolume = effectsVolume;
        // At distance 1 of 250 an explosion keeps 0.996 of its level, so the three voices can add
        // up to about 92752, or 46376 at an effects volume of 0.5. Both are above 32767, so a
        // plain sum would clip in either round.
        Engine()->Play3D("explosion", &beside);
        Engine()->Play3D("weapon shoot", &beside);
        Engine()->Play3D("explosion", &beside);
        Engine()->Update(0.016f);
        const std::vector<int16_t> mix = Pull(22050);
        EXPECT_LE(PeakOf(mix), 29204) << effectsVolume;
        EXPECT_EQ(std::count_if(mix.begin(), mix.end(), [](int16_t s) { return s == 32767 || s == -32768; }), 0);
        // With the half second above this makes 2.5 seconds of output, longer than the one-second
        // blast, so the next update ends all three voices and the second round starts with none.
        Pull(88200);
        Engine()->Update(0.016f);
        EXPECT_EQ(Engine()->GetVoiceCount(), 0);
    }
    WW2Parameters::Instance()->sfxVolume = 0.5f;
    Engine()->Play3D("quiet", &beside);
    Engine()->Update(0.016f);
    // 12000 * 0.3 * 0.5 = 1800, give or take 240: whatever holds the loud mix down must leave this
    // effect alone.
    EXPECT_NEAR(PeakOf(Pull(1024)), 12000 * 0.3 * 0.5, 12000 * 0.02);
}

TEST_F(SoundEngineTest, OneShotsEndAndKeptPositionalVoicesReplay)
{
    Effect("shot fx", "shot", 1.0f, 0.0f);
    Effect("silent fx", "unknown sample", 1.0f, 0.0f);
    const Vector3 here;
    Engine()->Play3D("shot fx", &here);
    Engine()->Play3D("silent fx", &here);
    Engine()->Update(0.016f);
    EXPECT_EQ(Engine()->GetVoiceCount(), 1); // the one without an instance is gone at once
    Pull(44100);
    Engine()->Update(0.016f);
    EXPECT_EQ(Engine()->GetVoiceCount(), 0);

    // Added without a call to Play, a positional voice in range starts by itself at an update.
    // Having come in through AddVoice, it stays in the list when its sound ends.
    auto* kept = new Voice3D;
    kept->SetName("shot fx");
    kept->SetEffect(Engine()->FindFx("shot fx"));
    ASSERT_TRUE(Engine()->AddVoice(kept));
    Engine()->Update(0.016f);
    ASSERT_NE(kept->GetInstance(), nullptr);
    Pull(44100);
    Engine()->Update(0.016f); // the sound ended: the instance is let go
    Engine()->Update(0.016f); // still in range: it plays again
    ASSERT_NE(kept->GetInstance(), nullptr);
    EXPECT_TRUE(kept->GetInstance()->IsPlaying());

    // Clear forgets the voices but leaves their instances playing until the samples go.
    Engine()->Clear();
    EXPECT_EQ(Engine()->GetVoiceCount(), 0);
    EXPECT_EQ(PlayingInstances("shot"), 1);
    SampleManager::Instance()->RemoveAllSamples();
    EXPECT_EQ(PeakOf(Pull(1024)), 0);
}

TEST_F(SoundEngineTest, UnknownAndUnsetEffectsGiveNoVoice)
{
    Engine()->RegisterFx("unset", nullptr);
    const Vector3 here;
    EXPECT_EQ(Engine()->Play3D("unset", &here), nullptr);
    // Both calls give null, but only nope is warned about, because unset is a registered name even
    // with a null description.
    EXPECT_EQ(Engine()->Play3D("nope", &here), nullptr);
    EXPECT_EQ(LogCount("***WARNING: SoundFxInfo <nope> not found"), 1);
    EXPECT_EQ(LogCount("SoundFxInfo <unset>"), 0);

    // A voice added without a description is left alone.
    auto* bare = new Voice;
    bare->PlayLooped();
    ASSERT_TRUE(Engine()->AddVoice(bare));
    Engine()->Update(0.016f);
    EXPECT_EQ(bare->GetInstance(), nullptr);

    std::vector<std::string> boxes;
    SetMessageBoxHook([&boxes](const char*, const char* text) { boxes.push_back(text); });
    ListingSerializer writer(true);
    Engine()->Serialize(&writer, "Sound Engine");
    // Asking for nope has left an entry without a description. The page reports it in a message
    // box and leaves it out of the listing, while unset is listed with default values.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Sound Engine Error\nNull Pointer in\n<nope>"}));
    const std::vector<std::string> listing = {"[Sound Engine] Sound Engine",
                                              "hint popup",
                                              "child unset",
                                              "[SoundFx Info] unset",
                                              "Sample name=NOT SET",
                                              "volume=1.000000",
                                              "Max. Distance=0.000000",
                                              "end",
                                              "Output List=0",
                                              "end"};
    EXPECT_EQ(writer.listing, listing);

    ListingSerializer reader(false);
    // The keys carry no effect name, so the table serves whichever effect reads it. 12.5 is exact
    // in a float, which makes the comparison for equality below sound.
    reader.values = {{"Sample name", "shot"}, {"Max. Distance", "12.5"}};
    Engine()->Serialize(&reader, "Sound Engine");
    EXPECT_EQ(Engine()->FindFx("unset")->sampleName, "shot");
    EXPECT_EQ(Engine()->FindFx("unset")->maxDistance, 12.5f);
}

TEST_F(SoundEngineTest, VolumeGroupsGrowAndLoadsRecordTheCurrentOne)
{
    // Choosing index 2 grows the list to three entries, with 1 in the chosen one and 0 in those
    // before it. Choosing a lower index later does not shrink the list.
    Engine()->SetCurrentIndex(2);
    EXPECT_EQ(Engine()->GetGroupVolumes(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
    Engine()->SetCurrentIndex(1);
    EXPECT_EQ(Engine()->GetGroupVolumes().size(), 3u);
    ASSERT_TRUE(Engine()->LoadSample("click", "sfx\\shot.wav", 0));
    const std::vector<Sample*> instances = SampleManager::Instance()->GetInstances("click");
    // The load records the current group on the first instance; the duplicate after it stays at 0.
    EXPECT_EQ(instances[0]->GetVolumeGroup(), 1);
    EXPECT_EQ(instances[1]->GetVolumeGroup(), 0);
    // The engine is a singleton, so the index is put back to 0 before the test ends.
    Engine()->SetCurrentIndex(0);
}

TEST_F(SoundEngineTest, WithoutSoundNothingPlays)
{
    Effect("shot fx", "shot", 1.0f, 0.0f);
    // Sound goes off only after shot is loaded and its effect registered, so the refusals come
    // from the switch and not from something unknown.
    Engine()->SetEnabled(false);
    const Vector3 here;
    EXPECT_EQ(Engine()->Play3D("shot fx", &here), nullptr);
    Voice voice;
    EXPECT_FALSE(Engine()->AddVoice(&voice));
    EXPECT_FALSE(Engine()->LoadSample("more", "sfx\\shot.wav", 0));
    ListingSerializer writer(true);
    Engine()->Serialize(&writer, "Sound Engine");
    EXPECT_TRUE(writer.listing.empty());
}

TEST_F(SoundEngineTest, SettingsTextNamesTheEffectClass)
{
    Effect("shot fx", "shot", 1.0f, 0.0f);
    File* file = FileSystem::Instance()->OpenWriteText("engine.txt");
    AsciiSerializer writer(file, true);
    Engine()->Serialize(&writer, "Sound Engine");
    FileSystem::Instance()->Close(file);
    // The class name is expected with the word class in front, a form that typeid gives with MSVC
    // but not with GCC or Clang.
    EXPECT_NE(ReadLoose("engine.txt").find("class type: \"class SoundFxInfo\""), std::string::npos);
}

} // namespace
