// The play state's start-up and shutdown in this process, on a copy of the demo game directory.
#include "game/GameWW2.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/FileSystem.h"
#include "engine/MainProgram.h"
#include "engine/WW2Parameters.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "platform/gfx/Image.h"
#include "platform/os/PerformanceCounter.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "render/ScreenCapture.h"
#include "sound/SampleManager.h"
#include "sound/SoundEngine.h"
#include "sound/Voice.h"
#include "tests/e2e/StandInMenu.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

// The play state with every loading-bar percentage it showed, and the clock's count at each, and the
// percentages of the bar drawn into frames of other drawing (the start screen's).
class RecordingPlay : public GameWW2
{
public:
    static std::vector<float> percents;
    static std::vector<int64_t> counts;
    static std::vector<float> drawnInFrames;

    void DrawLoadingBar(bool present) override
    {
        if (present) {
            percents.push_back(GetLoadingPercent());
            int64_t count = 0;
            QueryPerformanceCounter(count);
            counts.push_back(count);
        } else {
            drawnInFrames.push_back(GetLoadingPercent());
        }
        GameWW2::DrawLoadingBar(present);
    }
};

// A slow disk: every file the load opens takes 1 ms of the manual clock, so that some steps come sooner than
// the bar shows frames and others later.
void SlowOpen(const char*, const char*)
{
    AdvanceManualClock(1'000'000);
}

std::vector<float> RecordingPlay::percents;
std::vector<int64_t> RecordingPlay::counts;
std::vector<float> RecordingPlay::drawnInFrames;

FactoryRegistrar<GameStateFactory, RecordingPlay> recordingRegistrar("GameRecording");

class GameWW2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        StandInMenu::Use();
        ASSERT_TRUE(game.Start());
        ASSERT_NE(GameWW2::Current(), nullptr);
    }

    // Ends the current level into the stand-in menu, which starts the given level at once.
    GameWW2* StartLevel(int level)
    {
        WW2Parameters::Instance()->level = level;
        MainProgram::Instance()->ChangeState("GameWW2");
        game.Frames(1);
        return GameWW2::Current();
    }

    GameHarness game{"Recording", DemoCopy{5}};
};

} // namespace

TEST_F(GameWW2Test, LoadingBarShowsItsFirstStepAndFramesItsPlaceAndTheStartScreenShowsItFull)
{
    // The harness's clock stands still during a load, as a load faster than a display's frame: only the
    // first step is shown, and the start screen's frame that follows shows the full bar.
    EXPECT_EQ(RecordingPlay::percents, (std::vector<float>{0}));
    RecordingPlay::drawnInFrames.clear();
    game.Frames(1);
    EXPECT_EQ(RecordingPlay::drawnInFrames, (std::vector<float>{100}));
    std::unique_ptr<gfx::Image> image(CreateImageFromCamera(RenderWare::Instance()->GetPrimaryCamera()));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 800);
    auto lit = [&](int x, int y) {
        gfx::Rgba pixel = image->GetPixel(x, y);
        return pixel.r + pixel.g + pixel.b > 0;
    };
    // Nothing clears the screen during Init, so only the bar is drawn: (222, 548) to (577, 587).
    EXPECT_TRUE(lit(222, 548));
    EXPECT_TRUE(lit(576, 586));
    EXPECT_FALSE(lit(221, 548));
    EXPECT_FALSE(lit(577, 586));
    EXPECT_FALSE(lit(400, 547));
    EXPECT_FALSE(lit(400, 587));
}

TEST_F(GameWW2Test, ASlowLoadShowsItsStepsAtMostFifteenTimesASecond)
{
    RecordingPlay::percents.clear();
    RecordingPlay::counts.clear();
    FileSystem::Instance()->SetOpenListener(SlowOpen);
    MainProgram::Instance()->ChangeState("GameRecording");
    game.Frames(1);
    FileSystem::Instance()->SetOpenListener(nullptr);
    ASSERT_NE(GameWW2::Current(), nullptr);
    const std::vector<float>& shown = RecordingPlay::percents;
    ASSERT_GT(shown.size(), 4u);
    EXPECT_EQ(shown.front(), 0);
    // Level 5's settings step the bar past 60 %, and a step of them is shown.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](float percent) { return percent > 60 && percent < 90; }));
    for (size_t i = 1; i < shown.size(); i++) {
        EXPECT_GT(shown[i], shown[i - 1]);
        EXPECT_GE(RecordingPlay::counts[i] - RecordingPlay::counts[i - 1], 1'000'000'000 / 15) << shown[i];
    }
}

TEST_F(GameWW2Test, InitLogsTheRegistriesTheCastAndItsTime)
{
    std::vector<std::string> lines = game.Directory().LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Registered Render Objects",
                                        "Registered Camera Controls",
                                        "Registered Actions",
                                        "Registered Game Elements",
                                        "Cast Members:",
                                        "  Havok",
                                        "  Debug Display",
                                        "  RenderWare",
                                        "  Game Settings",
                                        "  Sample Manager",
                                        "  Sound Engine",
                                        "  Ambient Light",
                                        "  Ambient Light2",
                                        "  Directional Light",
                                        "  Skydome Ambient Light",
                                        "  Lensflares",
                                        "  Skydome fog",
                                        "  Fog",
                                        "  Free Camera",
                                        "  Player Control"}));
    bool timed = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("could not create texture"), std::string::npos) << line;
        EXPECT_EQ(line.find("LoadWorld"), std::string::npos) << line;
        EXPECT_NE(line.rfind("***ERROR", 0), 0u) << line;
        timed = timed || line.rfind("PERFORMANCE TIMER: komplette init zeit: ", 0) == 0;
    }
    EXPECT_TRUE(timed);
    EXPECT_EQ(Debug::Instance()->GetErrorCount(), 0);
}

TEST_F(GameWW2Test, InitWritesTheAutosaveOnTheLevelLogic)
{
    std::string autosave = game.Directory().ReadFile("Savegames/autosave.txt");
    EXPECT_EQ(autosave.rfind("# ------------------------------------------------\nSavegame 0:00:00\nlevel: 5\n\n"
                             "# ------------------------------------------------\nOBJECT START\n"
                             "class type: \"class WW2Level5\"\n[WW2Level5] \"LevelLogic\"\n",
                             0),
              0u)
        << autosave;
}

TEST_F(GameWW2Test, LevelsChooseTheirHudDivisorAndVoices)
{
    struct Case {
        int level;
        int hudType;
        float divisor;
        // the sound engine's: music, ambient (level 1: its three ambiences), the cutscene voices, the player
        // vehicle's engine, and the enemy vehicles' (a tank one, a truck two)
        int voices;
        int cutsceneSlots;
    };
    const Case cases[] = {{1, 1, 1.0f, 4, 0},  {3, 1, 1.0f, 9, 3}, {4, 2, 4.0f, 8, 0},
                          {6, 3, 10.0f, 9, 0}, {8, 1, 1.0f, 3, 1}, {5, 1, 1.0f, 2, 0}};
    ASSERT_TRUE(SoundEngine::Instance()->IsEnabled()) << "the dummy audio device plays";
    for (const Case& c : cases) {
        GameWW2* play = StartLevel(c.level);
        ASSERT_NE(play, nullptr) << c.level;
        EXPECT_EQ(play->GetLevelNumber(), c.level);
        EXPECT_EQ(WW2Parameters::Instance()->level, c.level) << "the menu goes on from the level played";
        EXPECT_EQ(play->GetHud()->GetType(), c.hudType) << c.level;
        EXPECT_EQ(Player::Instance()->damageDivisor, c.divisor) << c.level;
        EXPECT_EQ(SoundEngine::Instance()->GetVoiceCount(), c.voices) << c.level;
        ASSERT_NE(play->GetVoice(0), nullptr);
        EXPECT_EQ(play->GetVoice(0)->GetName(), "music");
        int slots = 0;
        for (int slot = 1; slot < GameWW2::VOICE_COUNT; slot++)
            slots += play->GetVoice(slot) != nullptr;
        EXPECT_EQ(slots, c.cutsceneSlots) << c.level;
    }

    SoundEngine::Instance()->SetEnabled(false);
    GameWW2* silent = StartLevel(3);
    EXPECT_EQ(SoundEngine::Instance()->GetVoiceCount(), 0);
    EXPECT_EQ(silent->GetVoice(0), nullptr);
    EXPECT_EQ(silent->GetVoice(1), nullptr);
}

TEST_F(GameWW2Test, ExitLeavesNothingBehindAndASecondInitStartsClean)
{
    WW2Parameters::Instance()->level = 5;
    MainProgram::Instance()->ChangeState("GameWW2Menu");
    StandInMenu::presetResult = 0;
    // The stand-in starts the next play state at its first update: look between the two.
    game.Frames(1);
    ASSERT_EQ(GameWW2::Current(), nullptr);
    EXPECT_EQ(Cast::Instance()->GetMemberCount(), 0);
    EXPECT_EQ(SoundEngine::Instance()->FindFx("music"), nullptr);
    EXPECT_EQ(SampleManager::Instance()->GetSampleCount(), 0);
    EXPECT_EQ(HavokEngine::Instance()->GetWorld(), nullptr);
    EXPECT_EQ(Player::Instance()->GetControl(), nullptr);
    EXPECT_EQ(RenderWare::Instance()->GetWorld(), nullptr);

    game.Frames(1);
    GameWW2* second = GameWW2::Current();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsInitialised());
    EXPECT_NE(Cast::Instance()->Find("Player Control"), nullptr);
    EXPECT_NE(SoundEngine::Instance()->FindFx("music"), nullptr);
    EXPECT_NE(HavokEngine::Instance()->GetWorld(), nullptr);
}

TEST_F(GameWW2Test, EveryBuiltLevelStartsWithoutAnUnknownClass)
{
    // The builder writes only blocks of classes the game registers: no message box interrupts a level.
    for (int level = 1; level <= 10; level++) {
        ASSERT_NE(StartLevel(level), nullptr) << level;
        EXPECT_TRUE(GameWW2::Current()->IsInitialised()) << level;
    }
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.find("Factory: could not create"), std::string::npos) << line;
}
