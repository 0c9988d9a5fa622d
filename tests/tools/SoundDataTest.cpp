/*
 * Reads a level's built settings into a plain list of samples and into the shared sound engine,
 * then checks the two against each other. ReadLevelSettings must run first in each test, since it
 * fills both sides. One test decodes each sample of level 5; the other checks level 1's sample
 * flags and some of its effects, and decodes the menu music.
 */
#include "GameDirectoryTest.h"

#include "engine/AsciiSerializer.h"
#include "engine/String.h"
#include "sound/OggLoader.h"
#include "sound/PcmFormat.h"
#include "sound/SoundEngine.h"
#include "sound/SoundFxInfo.h"
#include "sound/WavLoader.h"

#include <cstdlib>
#include <memory>

namespace
{

struct SampleEntry {
    String name;
    String fileName;
    int flags = 0;
};

// The "Sample Manager" block as the manager reads it.
class SampleList : public Object
{
public:
    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Sample Manager", name);
        int count = 0;
        // The count is read first because it bounds the loop; if it stays 0, the list stays empty.
        serializer->Value("Count", &count);
        for (int i = 0; i < count; ++i) {
            SampleEntry entry;
            serializer->Value(FormatString("sample %d", i).c_str(), &entry.name);
            serializer->Value(FormatString("sample filename %d", i).c_str(), &entry.fileName);
            serializer->Value(FormatString("sample flags %d", i).c_str(), &entry.flags);
            entries.push_back(entry);
        }
        serializer->EndSection();
    }

    std::vector<SampleEntry> entries;
};

class SoundDataTest : public GameDirectoryTest
{
protected:
    void ReadLevelSettings(int level)
    {
        File* file = FileSystem::Instance()->OpenReadText(BuiltSettings(level).c_str());
        ASSERT_NE(file, nullptr);
        AsciiSerializer samplesReader(file, false);
        samples.Serialize(&samplesReader, "Sample Manager");
        AsciiSerializer effectsReader(file, false);
        SoundEngine* engine = SoundEngine::Instance();
        // The engine is a singleton, so it is emptied before this level's effects go in.
        engine->Clear();
        engine->SetEnabled(true);
        // An effect is registered under each sample's name before the engine reads its own block,
        // so the sample list has to be complete by now.
        for (const SampleEntry& entry : samples.entries)
            engine->RegisterFx(entry.name.c_str(), nullptr);
        engine->Serialize(&effectsReader, "Sound Engine");
        // The engine is enabled only while effects are registered and read.
        engine->SetEnabled(false);
        FileSystem::Instance()->Close(file);
    }

    void TearDown() override
    {
        SoundEngine::Instance()->Clear();
        GameDirectoryTest::TearDown();
    }

    SampleList samples;
};

} // namespace

TEST_F(SoundDataTest, EveryEffectNamesASampleThatDecodes)
{
    ReadLevelSettings(5);
    // The exact count guards against a reader that stops early and leaves the loop below little to
    // check. Adding or removing a level 5 sample means changing it.
    ASSERT_EQ(samples.entries.size(), 115u);
    WavLoader wav;
    OggLoader ogg;
    for (const SampleEntry& entry : samples.entries) {
        SCOPED_TRACE(entry.fileName);
        SoundFxInfo* info = SoundEngine::Instance()->FindFx(entry.name.c_str());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->sampleName, entry.name);
        EXPECT_GT(info->volume, 0.0f);
        PcmFormat pcm;
        // The Ogg loader is the fallback for whatever the WAV loader declines; the assertion below
        // then catches a file that neither accepts.
        SampleLoader* loader = wav.CanLoad(entry.fileName.c_str()) ? static_cast<SampleLoader*>(&wav) : &ogg;
        ASSERT_TRUE(loader->CanLoad(entry.fileName.c_str()));
        ASSERT_TRUE(loader->Load(entry.fileName.c_str(), pcm));
        EXPECT_EQ(pcm.bits, 16);
        EXPECT_GT(pcm.frames, 0);
        // The decoded data belongs to the caller. The checks since the load are EXPECTs, which do
        // not leave the test, so this line is reached even when one fails.
        free(pcm.data);
    }
    // The pause menu plays its sounds from the level's descriptions.
    for (const char* name : {"menuclick", "menuover"})
        EXPECT_NE(SoundEngine::Instance()->FindFx(name), nullptr) << name;
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

TEST_F(SoundDataTest, MusicStreamsAndEnginesFadeOutOfRange)
{
    ReadLevelSettings(1);
    for (const SampleEntry& entry : samples.entries) {
        if (entry.name == "music" || entry.name == "ambient") {
            // Masking tests the one bit and ignores the others: flags of 19 give 16 and pass,
            // flags of 3 give 0 and fail.
            EXPECT_EQ(entry.flags & 16, 16) << entry.name;
        }
        // Played once at a cut-scene's start: a stream cannot play once.
        if (entry.name.StartsWith("z_cutscene_")) {
            EXPECT_EQ(entry.flags & 16, 0) << entry.name;
        }
        if (entry.name.StartsWith("motor ")) {
            // Both low bits are required: flags of 7 give 3 and pass, while flags of 1 give 1 and
            // fail.
            EXPECT_EQ(entry.flags & 3, 3) << entry.name;
            EXPECT_GT(SoundEngine::Instance()->FindFx(entry.name.c_str())->maxDistance, 0.0f) << entry.name;
        }
    }
    for (const char* name : {"music", "menuclick", "menuover", "z_cutscene_4", "player detected 15",
                             "weapon empty stielhandgranate", "L1 ambient ground"})
        EXPECT_NE(SoundEngine::Instance()->FindFx(name), nullptr) << name;
    OggLoader ogg;
    PcmFormat menuMusic;
    ASSERT_TRUE(ogg.Load("game\\music\\menu.ogg", menuMusic));
    // That is 441000 frames, or ten seconds at 44100 frames a second.
    EXPECT_GT(menuMusic.frames, 44100 * 10);
    free(menuMusic.data);
}
