// The play state's frames on level 5: the start screen, pause results, the end timer with its fade, the
// status line, the compass and screen captures.
#include "engine/Cast.h"
#include "engine/GameElement.h"
#include "engine/MainProgram.h"
#include "engine/MathConstants.h"
#include "engine/MessageListener.h"
#include "engine/MessageServer.h"
#include "engine/String.h"
#include "engine/TextManager.h"
#include "engine/WW2Parameters.h"
#include "game/CharacterPlayerControl.h"
#include "game/HudWW2.h"
#include "game/Player.h"
#include "game/WW2Level.h"
#include "physics/HavokEngine.h"
#include "tests/e2e/PlayTest.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{

// Counts one message's broadcasts.
class MessageCounter : public MessageListener
{
public:
    // The name is resolved to its id once, so that each message costs only an integer comparison.
    // Counting runs from construction to the end of the scope, where the destructor unregisters
    // the listener.
    explicit MessageCounter(const char* name) : id(MessageServer::Instance()->GetMessageId(name))
    {
        SetListenerId(MessageServer::Instance()->RegisterListener(this));
    }
    ~MessageCounter() override { MessageServer::Instance()->UnregisterListener(this); }
    intptr_t OnMessage(int message, const void*) override
    {
        // The comparison adds 1 for the counted message and 0 for others.
        count += message == id;
        return 0;
    }

    int id;
    int count = 0;
};

class GameWW2FrameTest : public PlayTest
{
protected:
    GameWW2FrameTest() : PlayTest("WW2", 5, RenderSize::Small) {}

    // Leaves the start screen with Space, then runs the given frames. It hides the base class's
    // function of the same name, which is why the tests write PlayTest::Play() to reach the play
    // state.
    void Play(int frames)
    {
        game.Tap("Space");
        game.Frames(frames);
    }

    void Broadcast(const char* name)
    {
        MessageServer::Instance()->Send(MessageServer::BROADCAST, MessageServer::Instance()->GetMessageId(name),
                                        nullptr);
    }
};

} // namespace

TEST_F(GameWW2FrameTest, NothingAdvancesBeforeSpace)
{
    // Taken before the first frame, so that the exact comparison below shows that physics stood
    // still as well as the play time.
    float physics = HavokEngine::Instance()->GetSimulatedTime();
    game.Frames(30);
    EXPECT_TRUE(PlayTest::Play()->IsAtStartScreen());
    EXPECT_EQ(PlayTest::Play()->GetPlayTime(), 0.0f);
    EXPECT_EQ(HavokEngine::Instance()->GetSimulatedTime(), physics);
    Play(10);
    EXPECT_FALSE(PlayTest::Play()->IsAtStartScreen());
    EXPECT_GT(PlayTest::Play()->GetPlayTime(), 0.0f);
    EXPECT_GT(HavokEngine::Instance()->GetSimulatedTime(), physics);
}

TEST_F(GameWW2FrameTest, LeaveAndLoadGoBlackAtOnceAndEndTheLevel)
{
    // The second turn needs the new play state that the first one ends with: it is at its start
    // screen again, where Play's Space starts it.
    for (int result : {1, 3}) {
        Play(5);
        GameWW2* before = PlayTest::Play();
        // Set before Escape, since the menu takes its result and pops itself without further
        // input.
        StandInMenu::presetResult = result;
        game.Tap("Escape");
        // The pause pushed the menu, the menu popped itself; now the play state reads its result.
        game.Frames(1);
        EXPECT_EQ(before->GetFadeMode(), 2) << result;
        EXPECT_EQ(before->GetFadeProgress(), 1.0f) << result;
        EXPECT_NEAR(before->GetEndTimer(), 0.1f, 1e-5f) << result;
        // Twelve frames of 1/60 s are 0.2 s, twice what the end timer had left. The old state is
        // gone afterwards, so its pointer must not be used from here on.
        game.Frames(12);
        EXPECT_FALSE(WW2Parameters::Instance()->inGame);
        // A new play state, at its start screen: the heap may give it the old one's address.
        ASSERT_NE(PlayTest::Play(), nullptr);
        EXPECT_TRUE(PlayTest::Play()->IsAtStartScreen()) << result << " a new play state";
        EXPECT_EQ(PlayTest::Play()->GetPlayTime(), 0.0f) << result;
    }
}

TEST_F(GameWW2FrameTest, AWonMissionPlaysThreeSecondsFadesOneAndEnds)
{
    // Tenths of a second make the frame counts below readable as times: the end timer runs 4 s,
    // and the fade takes the last one.
    game.SetFrameLength(0.1);
    Play(11); // the fade-in is over
    GameWW2* play = PlayTest::Play();
    ASSERT_EQ(play->GetFadeMode(), 0);
    Broadcast("mission completed");
    Broadcast("mission failed");
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 1) << "the second end is ignored";
    EXPECT_TRUE(WW2Parameters::Instance()->missionWon);
    // 2.9 s after the broadcast the fade has not begun; the two frames that follow reach 3.1 s,
    // just past its start.
    game.Frames(29);
    EXPECT_EQ(play->GetFadeMode(), 0);
    game.Frames(2);
    EXPECT_EQ(play->GetFadeMode(), 2);
    // The count of menu starts runs on, so it is read before the end and compared by difference.
    int menus = StandInMenu::inits;
    // These bring the total to 4.1 s, past the end of the 4 s timer.
    game.Frames(10);
    EXPECT_EQ(StandInMenu::inits, menus + 1);
    EXPECT_EQ(PlayTest::Play(), nullptr) << "the level ended";
}

TEST_F(GameWW2FrameTest, NoHealthSendsMissionFailedEveryFrame)
{
    Play(5);
    // Created after the first five frames, so that it counts only the broadcasts of the five
    // frames with no health.
    MessageCounter failed("mission failed");
    Player::Instance()->health = 0.0f;
    game.Frames(5);
    EXPECT_EQ(failed.count, 5);
    // The first of the five frames sets the timer to 4 s and the other four take 1/60 s each,
    // leaving about 3.933. If every message restarted it, it would still read 4.
    EXPECT_NEAR(PlayTest::Play()->GetEndTimer(), 4.0f - 4.0f / 60.0f, 1e-3f) << "started by the first only";
    EXPECT_EQ(PlayTest::Play()->GetStatusText(), TextManager::Instance()->GetText(100, 0));
    EXPECT_EQ(WW2Parameters::Instance()->menuResult, 0);
}

TEST_F(GameWW2FrameTest, TheStatusLineFadesInStaysAndFadesOut)
{
    game.SetFrameLength(0.1);
    Play(1);
    GameWW2* play = PlayTest::Play();
    play->SetStatusText("hello", 5.0f);
    std::vector<float> opacity;
    // 52 frames of 0.1 s are 5.2 s, a little more than the text's 5 s, so the last entries lie
    // after its end. Entry n is the opacity after n + 1 frames.
    for (int frame = 0; frame < 52; frame++) {
        game.Frames(1);
        opacity.push_back(play->GetStatusOpacity());
    }
    // The opacity changes by 4 a second: 0.4 after one frame, and full by the third, where 1.2 is
    // capped at 1.
    EXPECT_NEAR(opacity[0], 0.4f, 1e-4f);
    EXPECT_NEAR(opacity[2], 1.0f, 1e-4f);
    EXPECT_NEAR(opacity[40], 1.0f, 1e-4f);
    // After 48 frames 0.2 s remain, and 0.2 times 4 gives 0.8; two frames later nothing remains.
    // The wider tolerance leaves room for the rounding of the summed frame times.
    EXPECT_NEAR(opacity[47], 0.8f, 0.05f);
    EXPECT_NEAR(opacity[49], 0.0f, 1e-3f);
    EXPECT_TRUE(play->GetStatusText().empty()) << "empty once its time ran out";
}

TEST_F(GameWW2FrameTest, TheCompassPointsAtTheLastWaypointOfItsNumber)
{
    Play(2);
    GameWW2* play = PlayTest::Play();
    HudWW2* hud = play->GetHud();
    auto* control = dynamic_cast<CharacterPlayerControl*>(play->GetLevel()->GetPlayerControl());
    ASSERT_NE(control, nullptr);
    Vector3 player = *Player::Instance()->GetPosition();
    // The player's position is captured by reference, so each later assignment to it changes what
    // this returns. The angle is measured from the z axis towards x: a target straight along +x
    // gives HALF_PI from atan2, thus pi less the heading in all.
    auto expected = [&](const Vector3& target) {
        return std::atan2(target.x - player.x, target.z - player.z) + HALF_PI - control->GetHeading();
    };
    game.Frames(1);
    // Read again after the frame, which may have moved the player; the HUD's angle belongs to the
    // position after it.
    player = *Player::Instance()->GetPosition();
    auto* level = dynamic_cast<GameElement*>(Cast::Instance()->Find("Game Elements|waypoint_1"));
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(hud->compassAngle, expected(*level->GetPosition()), 1e-3f) << "the level's first waypoint";

    // Both new elements take the name the level's own waypoint already has, so three elements now
    // compete for waypoint 1.
    GameElement* first = play->CreateElement("Barrier", "Game Elements|waypoint_1", false);
    GameElement* second = play->CreateElement("Barrier", "Game Elements|waypoint_1", false);
    ASSERT_NE(second, nullptr);
    // The two lie in directions a quarter turn apart, far more than the tolerance, so the angle
    // tells clearly which of them was chosen.
    first->SetPosition(player + Vector3(10, 0, 0));
    second->SetPosition(player + Vector3(0, 0, -10));
    game.Frames(1);
    player = *Player::Instance()->GetPosition();
    EXPECT_NEAR(hud->compassAngle, expected(*second->GetPosition()), 1e-2f) << "the last of the name wins";

    // With no waypoint selected the angle is a fixed marker, compared exactly since it is not
    // calculated.
    play->waypoint = -1;
    game.Frames(1);
    EXPECT_EQ(hud->compassAngle, -999.0f);
}

TEST_F(GameWW2FrameTest, CapturesNeedTheirCheatAndGoOnPastTheHighestOnDisk)
{
    Play(2);
    // A capture from before, numbered with a gap below it: numbering has to go on from the highest
    // file, at 6, not fill the gap from the start. Its content is compared at the end to show it
    // was not overwritten.
    std::ofstream(game.Directory().Path() / "Dunmarrow - 0005.tga") << "older";
    // The cheat has not been typed yet, so this press must leave no file under the next number.
    game.Tap("Return");
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / "Dunmarrow - 0006.tga"));
    Type("wobblefink");
    // One capture a press, whether the frame of the press is drawn, drawn again or not drawn: most of them are
    // not, one frame in a few being drawn.
    game.SkipPaints(GameHarness::SkippedPaints::OfEveryState);
    const int presses = 8;
    for (int press = 0; press < presses; press++) {
        game.KeyDown("Return");
        game.Frames(1);
        // Draws the first press's frame a second time while the key is still down, which must not
        // produce a second capture.
        if (press == 0)
            game.RepaintAtFullSize();
        // The release gets a frame of its own, so that the next turn is a new press and not a key
        // held down.
        game.KeyUp("Return");
        game.Frames(1);
    }
    game.SkipPaints(GameHarness::SkippedPaints::OfSmallLevels);
    for (int number = 6; number < 6 + presses; number++)
        EXPECT_TRUE(std::filesystem::exists(game.Directory().Path() / FormatString("Dunmarrow - %04d.tga", number)))
            << number;
    // Eight presses fill numbers 6 to 13. A file numbered 14 would mean that some press was
    // captured twice.
    EXPECT_FALSE(std::filesystem::exists(game.Directory().Path() / FormatString("Dunmarrow - %04d.tga", 6 + presses)));
    EXPECT_EQ(game.Directory().ReadFile("Dunmarrow - 0005.tga"), "older");
}
