// Cutscene subtitles of levels 3 and 8 on frames of a tenth of a second, their ends and the space bar.
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "platform/audio/AudioDevice.h"
#include "sound/Voice.h"
#include "tests/game/PlayStateFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// One expected subtitle: the second of the cutscene at which it is due, and the id under which
// TextManager keeps its words.
struct Subtitle {
    float time;
    int text;
};

// One parameter set. The number is also how many "cutscene" messages are broadcast to reach that
// cutscene, the subtitles stand in rising time because the test walks them with a single index,
// and the end messages must match in order and count.
struct CutsceneCase {
    int level;
    int number;
    std::vector<Subtitle> subtitles;
    float end;
    std::vector<std::string> endMessages;
};

class CutsceneTest : public PlayStateFixture, public testing::WithParamInterface<CutsceneCase>
{
protected:
    int Level() const override { return GetParam().level; }
    bool WithoutPlacedElements() const override { return true; }

    // The level makes its cutscene voices only where the sound device opened: a device without a driver
    // always opens, where the driver's may not (it needs a thread of its own, which a loaded machine may refuse).
    void SetUp() override
    {
        AudioDevice::SetOpenMode(AudioDevice::OpenMode::Pulled);
        PlayStateFixture::SetUp();
    }
    void TearDown() override
    {
        // The mode goes back only after the play state is torn down, the reverse of the order in
        // SetUp.
        PlayStateFixture::TearDown();
        AudioDevice::SetOpenMode(AudioDevice::OpenMode::Output);
    }

    void StartCutscenes(int count)
    {
        // Each broadcast moves the level on by one cutscene, so three of them leave the third
        // running.
        for (int i = 0; i < count; i++)
            Broadcast("cutscene");
        // Forgets the starting messages, so that the tests compare only what is sent from here on.
        recorder.sent.clear();
    }

    bool Sent(const char* name) const
    {
        return std::find(recorder.sent.begin(), recorder.sent.end(), name) != recorder.sent.end();
    }

    MessageRecorder recorder;
};

} // namespace

TEST_P(CutsceneTest, SubtitlesShowInTheFrameThatReachesThemAndTheEndFollows)
{
    const CutsceneCase& cutscene = GetParam();
    StartCutscenes(cutscene.number);
    ASSERT_TRUE(play->IsCutsceneRunning());
    ASSERT_EQ(play->GetCutsceneNumber(), cutscene.number);

    // The frames' own time, summed as the play state sums it.
    float time = 0.0f;
    size_t next = 0;
    // The condition looks at the time before the update, so the last pass is the first frame that
    // goes past the end, the one in which the end messages are due.
    while (time <= cutscene.end) {
        float previous = time;
        time += 0.1f;
        play->Update(0.1f);
        // A subtitle belongs to the one frame whose span, open at its start and closed at its end,
        // holds its time. The index moves on only there, so each subtitle is compared once, in
        // that frame.
        if (next < cutscene.subtitles.size() && previous < cutscene.subtitles[next].time &&
            cutscene.subtitles[next].time <= time) {
            EXPECT_EQ(play->GetStatusText(), TextManager::Instance()->GetText(cutscene.subtitles[next].text, 0))
                << "at " << time << " s";
            EXPECT_FLOAT_EQ(play->GetStatusTime(), 4.0f);
            next++;
        }
        // The last frame is left out, since it has passed the end and sends the message.
        if (time <= cutscene.end) {
            EXPECT_FALSE(Sent("cutscene end")) << "at " << time << " s";
        }
    }
    // Shows that the end came after the whole list was reached, so no subtitle went unchecked.
    EXPECT_EQ(next, cutscene.subtitles.size());
    // Compares the whole list: the third cutscene of level 3 must send "mission completed" after
    // "cutscene end", and the others nothing more than the end.
    EXPECT_EQ(recorder.sent, cutscene.endMessages);
    EXPECT_FALSE(play->IsCutsceneRunning());
    EXPECT_TRUE(play->GetStatusText().empty());
}

TEST_P(CutsceneTest, TheSpaceBarStopsTheVoicesAndTheNextFrameEnds)
{
    StartCutscenes(GetParam().number);
    // In level 3 the voice index follows the cutscene number; for level 8 it is 1.
    Voice* voice = play->GetVoice(GetParam().level == 3 ? GetParam().number : 1);
    ASSERT_NE(voice, nullptr) << "no cutscene voice: the sound device did not open";
    EXPECT_TRUE(voice->WantsToPlay()) << "the cutscene's voice plays";
    // The demo's voices have no sample and end at once; a looping one keeps sounding until stopped.
    voice->PlayLooped();
    game->Frames(10);
    ASSERT_TRUE(voice->WantsToPlay());
    game->KeyDown("Space");
    // The frame that sees the key only stops the voice. The cutscene still runs after it and ends
    // in the following frame, by which time the key is already up.
    game->Frames(1);
    game->KeyUp("Space");
    EXPECT_FALSE(voice->WantsToPlay());
    EXPECT_TRUE(play->IsCutsceneRunning());
    EXPECT_FALSE(Sent("cutscene end"));
    game->Frames(1);
    EXPECT_TRUE(Sent("cutscene end"));
    EXPECT_FALSE(play->IsCutsceneRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, CutsceneTest,
    testing::Values(
        CutsceneCase{
            3, 1, {{1, 301}, {5, 303}, {7, 304}, {10, 305}, {13, 306}, {15, 307}, {18, 308}}, 22.5f, {"cutscene end"}},
        CutsceneCase{
            3, 2, {{1, 312}, {2.5f, 313}, {5, 314}, {8.5f, 315}, {11, 316}, {15, 317}}, 17.0f, {"cutscene end"}},
        CutsceneCase{3, 3, {{1, 318}, {5, 319}, {6.5f, 320}}, 8.0f, {"cutscene end", "mission completed"}},
        CutsceneCase{8, 1, {{0.3f, 802}, {3, 803}, {5, 804}, {7, 805}}, 8.5f, {"cutscene end"}}),
    [](const testing::TestParamInfo<CutsceneCase>& info) {
        // Builds names such as "Level3Cutscene2", which stay unique because no level and number
        // pair occurs twice.
        return "Level" + std::to_string(info.param.level) + "Cutscene" + std::to_string(info.param.number);
    });

namespace
{

class LevelEightTest : public PlayStateFixture
{
protected:
    int Level() const override { return 8; }
};

class LevelThreeTest : public PlayStateFixture
{
protected:
    int Level() const override { return 3; }
    bool WithoutPlacedElements() const override { return true; }
};

} // namespace

TEST_F(LevelEightTest, TheCutsceneEndWinsEvenWhileTheLevelEnds)
{
    Broadcast("mission failed");
    ASSERT_FLOAT_EQ(play->GetEndTimer(), 4.0f);
    // Arrives while the failure's 4 second timer is running, and must replace both the timer and
    // the outcome.
    Broadcast("cutscene end");
    EXPECT_FLOAT_EQ(play->GetEndTimer(), 2.0f);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon);
}

TEST_F(LevelThreeTest, ALaterCutsceneHasNoSubtitlesAndNoEndOfItsOwn)
{
    // The fourth cutscene is one more than level 3 has cases for in the table above.
    for (int i = 0; i < 4; i++)
        Broadcast("cutscene");
    // 300 frames of 0.1 s make about 30 s, well past the longest listed end of 22.5 s.
    for (int frame = 0; frame < 300; frame++)
        play->Update(0.1f);
    EXPECT_TRUE(play->IsCutsceneRunning());
    EXPECT_TRUE(play->GetStatusText().empty());
    EXPECT_EQ(play->GetEndTimer(), 0.0f);
}
