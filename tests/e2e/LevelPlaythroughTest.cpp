// Each level played through the real play state from its start screen to its win, and level 1 lost, by a
// player at the keys and the mouse. A picture of each level at a fixed moment of its run goes into the
// build folder's "levels" folder.
#include "engine/MessageListener.h"
#include "engine/MessageServer.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/GameWW2.h"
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
// of the run where the place shows well. The view is the frame drawn just before, at the full size until then.
class PictureMoment : public MessageListener
{
public:
    PictureMoment(PlayDriver& play, int level, const char* message, const char* text)
        : play(play), name(FormatString("level%02d", level)), message(MessageServer::Instance()->GetMessageId(message)),
          text(text)
    {
        MessageServer::Instance()->RegisterListener(this);
        play.Game().RenderLevelsSmall(false);
    }
    ~PictureMoment() override { MessageServer::Instance()->UnregisterListener(this); }

    intptr_t OnMessage(int id, const void* data) override
    {
        if (taken || id != message || (text && (!data || strcmp(static_cast<const char*>(data), text) != 0)))
            return 0;
        taken = play.WritePicture(name.c_str());
        play.Game().RenderLevelsSmall(true);
        return 0;
    }

    bool taken = false;

private:
    PlayDriver& play;
    String name;
    int message;
    const char* text;
};

// Level 1 under the parachute a second after the jump; the others on entering their first waypoint, or
// level 8 its closing scene.
std::unique_ptr<PictureMoment> MomentOf(PlayDriver& play, int level)
{
    if (level == 1)
        return std::make_unique<PictureMoment>(play, level, "message", "106");
    return std::make_unique<PictureMoment>(play, level, level == 8 ? "cutscene" : "next waypoint", nullptr);
}

void ExpectNoErrorLine(const GameHarness& game)
{
    for (const std::string& line : game.Directory().LogLines())
        EXPECT_EQ(line.rfind("***ERROR", 0), std::string::npos) << line;
}

void PlayToTheWin(int level)
{
    LevelRun run(level);
    ASSERT_TRUE(run.Start());
    std::unique_ptr<PictureMoment> moment = MomentOf(run.play, level);
    ASSERT_TRUE(PlayLevel(level, run.play));
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon);
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1);
    EXPECT_TRUE(moment->taken);
    EXPECT_TRUE(run.play.WaitForMenu(MENU_WITHIN));
    ExpectNoErrorLine(run.game);
}

} // namespace

TEST(LevelPlaythroughTest, Level01Win)
{
    PlayToTheWin(1);
}

TEST(LevelPlaythroughTest, Level02Win)
{
    PlayToTheWin(2);
}

TEST(LevelPlaythroughTest, Level05Win)
{
    PlayToTheWin(5);
}

TEST(LevelPlaythroughTest, Level08Win)
{
    PlayToTheWin(8);
}

TEST(LevelPlaythroughTest, Level09Win)
{
    PlayToTheWin(9);
}

TEST(LevelPlaythroughTest, Level10Win)
{
    PlayToTheWin(10);
}

TEST(LevelPlaythroughTest, Level01LossInTheCabin)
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
