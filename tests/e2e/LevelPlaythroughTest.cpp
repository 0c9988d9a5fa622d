// Each level played through the real play state from its start screen to its win by its route, a player at the
// keys and the mouse, and levels 1 and 4 lost. A picture of each level at a moment of its run goes into the build
// folder's "levels" folder.
#include "engine/MessageListener.h"
#include "engine/MessageServer.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
#include "game/InitGameLevel.h"
#include "game/Player.h"
#include "game/WW2Level1.h"
#include "tests/e2e/MessageRecorder.h"
#include "tests/e2e/PlayDriver.h"
#include "tests/e2e/routes/LevelRoutes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr float MENU_WITHIN = 10.0f; // seconds: the end timer runs 4

// Takes the level's picture at the first message of a kind, with that text when one is given: a moment
// of the run where the place shows well. The picture is the frame of the message, drawn at the full size once
// that frame has ended.
class PictureMoment : public MessageListener
{
public:
    PictureMoment(PlayDriver& play, const char* name, const char* message, const char* text)
        : play(play), name(name), message(MessageServer::Instance()->GetMessageId(message)), text(text)
    {
        MessageServer::Instance()->RegisterListener(this);
    }
    ~PictureMoment() override { MessageServer::Instance()->UnregisterListener(this); }

    intptr_t OnMessage(int id, const void* data) override
    {
        if (heard || id != message || (text && (!data || strcmp(static_cast<const char*>(data), text) != 0)))
            return 0;
        heard = true;
        play.Game().AtFrameEnd([this] { taken = play.WritePicture(name.c_str()); });
        return 0;
    }

    bool taken = false;

private:
    PlayDriver& play;
    String name;
    int message;
    const char* text;
    bool heard = false;
};

struct Playthrough {
    const char* name; // of the test
    int level;
    bool (*route)(PlayDriver&);
    // The picture's moment: the first message of that name (with that text, when one is given), or the win.
    const char* pictureMessage;
    const char* pictureText;
    const char* picture;
    // The player starts with the weapons the menu grants the level.
    bool menuWeapons;
};

// Level 1 under the parachute a second after the jump; the rides at their wins, level 8 its closing scene and
// the others on entering their first waypoint; levels 3 and 7 take none.
const Playthrough PLAYTHROUGHS[] = {
    {"Level01", 1, PlayLevel01, "message", "106", "level01", false},
    {"Level02", 2, PlayLevel02, "next waypoint", nullptr, "level02", false},
    {"Level03", 3, PlayLevel03, nullptr, nullptr, nullptr, true},
    {"Level04", 4, PlayLevel04, nullptr, nullptr, "level04", false},
    {"Level05", 5, PlayLevel05, "next waypoint", nullptr, "level05", false},
    {"Level06", 6, PlayLevel06, nullptr, nullptr, "level06", false},
    {"Level06AtTheGoal", 6, PlayLevel06ToTheGoal, nullptr, nullptr, "level06_goal", false},
    {"Level07", 7, PlayLevel07, nullptr, nullptr, nullptr, true},
    {"Level08", 8, PlayLevel08, "cutscene", nullptr, "level08", false},
    {"Level09", 9, PlayLevel09, "next waypoint", nullptr, "level09", false},
    {"Level10", 10, PlayLevel10, "next waypoint", nullptr, "level10", false},
};

void ExpectNoErrorLine(const GameHarness& game)
{
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.rfind("***ERROR", 0), std::string::npos) << line;
}

// The options as they were: the menu's weapons go into them before the game starts.
class LevelPlaythroughTest : public testing::TestWithParam<Playthrough>
{
protected:
    void SetUp() override { options = *WW2Parameters::Instance(); }
    void TearDown() override { *WW2Parameters::Instance() = options; }

    WW2Parameters options;
};

} // namespace

TEST_P(LevelPlaythroughTest, Win)
{
    const Playthrough& run = GetParam();
    if (run.menuWeapons) {
        WW2Parameters::Instance()->level = run.level;
        InitGameLevel();
    }
    LevelRun level(run.level);
    ASSERT_TRUE(level.Start());
    std::unique_ptr<PictureMoment> moment;
    if (run.pictureMessage)
        moment = std::make_unique<PictureMoment>(level.play, run.picture, run.pictureMessage, run.pictureText);
    ASSERT_TRUE(run.route(level.play));
    EXPECT_TRUE(PlayDriver::Won());
    if (moment) {
        EXPECT_TRUE(moment->taken);
    } else if (run.picture) {
        EXPECT_TRUE(level.play.WritePicture(run.picture));
    }
    EXPECT_TRUE(level.play.WaitForMenu(MENU_WITHIN));
    ExpectNoErrorLine(level.game);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlaythroughTest, testing::ValuesIn(PLAYTHROUGHS),
                         [](const testing::TestParamInfo<Playthrough>& info) { return info.param.name; });

TEST(LevelPlaythroughLossTest, Level01InTheCabin)
{
    LevelRun run(1);
    ASSERT_TRUE(run.Start());
    MessageRecorder recorder;
    run.play.Begin();
    auto* level = dynamic_cast<WW2Level1*>(PlayDriver::Play()->GetLevel());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(run.play.RunUntil([&recorder] { return recorder.Count("mission failed") > 0; }, 55.0f));
    EXPECT_GE(level->GetTime(), 50.0f);
    EXPECT_TRUE(level->IsInAirplane());
    EXPECT_TRUE(ContainsInOrder(recorder.heard, {"message 101", "message 103", "message 104", "mission failed"}));
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
    EXPECT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    ExpectNoErrorLine(run.game);
}

// A rider who never fires back is lost to the Tiger before the ride reaches its goal.
TEST(LevelPlaythroughLossTest, Level04WithoutFiringBack)
{
    LevelRun run(4);
    ASSERT_TRUE(run.Start());
    run.play.Begin();
    EXPECT_TRUE(run.play.RunUntil([] { return Player::Instance()->health <= 0.0f || PlayDriver::Won(); }, 60.0f));
    EXPECT_LE(Player::Instance()->health, 0.0f);
    EXPECT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    EXPECT_FALSE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
}
