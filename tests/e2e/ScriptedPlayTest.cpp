// The game in this process, driven frame by frame with synthetic input.
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "engine/WW2Parameters.h"
#include "platform/os/Cursor.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "tests/e2e/states/ProbeState.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// Starts a fresh game for each test and steps it by hand: synthetic input is queued first,
// game.Frames(n) runs the loop that takes it in, and the checks then read the input singletons or
// the counters of the probe state. Queued input shows no effect until a frame has run.
class ScriptedPlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        probe = ProbeState::Current();
        // A fatal failure here skips the test body, so the tests use probe without checking it
        // again.
        ASSERT_NE(probe, nullptr);
    }

    // gamePaused is a global and outlives the fixture; left true by one test, it would hold the
    // next one at a time step of zero.
    void TearDown() override { gamePaused = false; }

    float Value(const char* name) { return InputController::Instance()->GetValue(name); }

    GameHarness game;
    // Borrowed from the running game. After a quit ProbeState::Current() is null, and this pointer
    // must no longer be followed.
    ProbeState* probe = nullptr;
};

RECT ClientOf(HWND window)
{
    RECT client;
    GetClientRect(window, client);
    return client;
}

} // namespace

TEST_F(ScriptedPlayTest, StartUpOpensTheWindowAndEntersTheStateOnce)
{
    // Without options.txt the window has the size of the default video mode.
    RECT client = ClientOf(game.Window());
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_EQ(GetFocus(), game.Window());
    // Start-up hid the cursor once.
    EXPECT_EQ(ShowCursor(true), 0);
    // ShowCursor returns the new display count, so the 0 above means it stood at -1; this call
    // puts it back there.
    ShowCursor(false);
    EXPECT_EQ(projectPath, "game\\");

    // Start-up may already have painted, so paints are counted from here, while updates are
    // expected to start from zero.
    int paints = probe->GetPaints();
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(probe->GetUpdates(), 3);
    EXPECT_FLOAT_EQ(probe->GetLastDt(), 1.0f / 60.0f);
    EXPECT_EQ(probe->GetPaints(), paints + 3);
    std::vector<std::string> lines = game.Directory().LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ProbeState::Init"), 1);
}

TEST_F(ScriptedPlayTest, ShortFramesWaitAndAPausedGameStillTakesInput)
{
    int paints = probe->GetPaints();
    // Two frames of 2 ms make 4 ms, too short for an update. The third brings 6 ms, and a single
    // update receives the whole 0.006 s, so waiting loses no time. Painting does not wait: three
    // frames give three paints.
    game.SetFrameLength(0.002);
    game.Frames(2);
    EXPECT_EQ(probe->GetUpdates(), 0);
    game.Frames(1);
    EXPECT_EQ(probe->GetUpdates(), 1);
    EXPECT_FLOAT_EQ(probe->GetLastDt(), 0.006f);
    EXPECT_EQ(probe->GetPaints(), paints + 3);

    // 20 ms is enough for an update within one frame, so the zero step below comes from the pause
    // and not from waiting.
    game.SetFrameLength(0.02);
    gamePaused = true;
    game.KeyDown("Space");
    game.Frames(1);
    EXPECT_FLOAT_EQ(probe->GetLastDt(), 0.0f);
    EXPECT_EQ(Value("key event 32"), 1.0f);
    game.KeyUp("Space");
}

TEST_F(ScriptedPlayTest, KeysArriveAsVirtualKeysOnePressPerHold)
{
    KeyboardInput* keyboard = KeyboardInput::Instance();
    game.KeyDown("Return");
    game.Frames(1);
    // 13 is the virtual key code of Return. The event value lasts for the frame of the press, the
    // pressed value for as long as the key is held, which is why the repeat below changes the
    // first and leaves the second at 1.
    EXPECT_TRUE(keyboard->WasPressed(13));
    EXPECT_EQ(Value("key event 13"), 1.0f);
    EXPECT_EQ(Value("key pressed 13"), 1.0f);
    SyntheticKeyRepeat(game.Window(), "Return");
    game.Frames(1);
    EXPECT_FALSE(keyboard->WasPressed(13));
    EXPECT_EQ(Value("key event 13"), 0.0f);
    EXPECT_EQ(Value("key pressed 13"), 1.0f);
    game.KeyUp("Return");
    game.Frames(1);
    EXPECT_EQ(Value("key pressed 13"), 0.0f);

    game.Tap("A");
    game.Tap("B");
    game.Tap("C");
    EXPECT_TRUE(keyboard->WasTyped("abc"));
    // Alt combinations are the window system's own.
    game.KeyDown("Left Alt");
    game.Tap("X");
    game.KeyUp("Left Alt");
    game.Frames(1);
    EXPECT_TRUE(keyboard->WasTyped("abc"));
}

TEST_F(ScriptedPlayTest, MouseMovesButtonsAndTheWheel)
{
    SyntheticMouseMove(game.Window(), 100, 80);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, true);
    game.Frames(1);
    int x, y, buttons;
    MouseInput::Instance()->GetPosition(x, y);
    MouseInput::Instance()->GetButtons(buttons);
    // The client area is presented scaled into the screen, so a point can move by a pixel on the way.
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 80, 1);
    // Equality, not a bit test: another button reported as down would fail it too.
    EXPECT_EQ(buttons, MouseInput::BUTTON_LEFT);
    SyntheticMouseButton(game.Window(), SyntheticButton::Left, false);

    // Each wheel message replaces the one before within a frame.
    SyntheticWheel(game.Window(), 1.0f);
    SyntheticWheel(game.Window(), 1.0f);
    game.Frames(1);
    EXPECT_EQ(MouseInput::Instance()->GetWheel(), 1);
    game.Frames(1);
    EXPECT_EQ(MouseInput::Instance()->GetWheel(), 0);
}

TEST_F(ScriptedPlayTest, ACapturedMouseIsMeasuredFromTheCentre)
{
    RECT client = ClientOf(game.Window());
    // In an 800 by 600 client area this is 400, 300. Starting at the centre keeps the way to it
    // out of the delta measured later.
    SyntheticMouseMove(game.Window(), client.right / 2, client.bottom / 2);
    game.Frames(1);
    ASSERT_TRUE(InputController::Instance()->StartMapping("mouse"));
    // One frame under capture before the move, so that the 5 pixels are measured from a settled
    // centre.
    game.Frames(1);
    SyntheticMouseMove(game.Window(), client.right / 2 + 5, client.bottom / 2);
    game.Frames(1);
    int dx, dy;
    MouseInput::Instance()->GetDelta(dx, dy);
    // Within the pixel lost to the scaled presentation.
    EXPECT_NEAR(dx, 5, 1);
    EXPECT_EQ(dy, 0);
    game.Frames(1);
    MouseInput::Instance()->GetDelta(dx, dy);
    // Had the pointer stayed at 405, it would still read 5 from the centre; zero shows that it was
    // put back.
    EXPECT_EQ(dx, 0);
    InputController::Instance()->StopMapping("mouse");
}

TEST_F(ScriptedPlayTest, AnUnknownActionReadsZeroAndIsLogged)
{
    EXPECT_EQ(Value("no such action"), 0.0f);
    std::vector<std::string> lines = game.Directory().LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "***WARNING: InputController: have no mapping for no such action"),
              lines.end());
}

TEST_F(ScriptedPlayTest, TheCloseButtonShutsDownWithQuitCode123)
{
    game.Frames(2);
    SyntheticCloseRequest(game.Window());
    ASSERT_TRUE(game.RunUntilQuit());
    EXPECT_EQ(game.QuitCode(), 123);
    // The state is gone by now, so probe is not used below this point.
    EXPECT_EQ(ProbeState::Current(), nullptr);
    EXPECT_FALSE(IsWindow(game.Window()));
    // The order matters: the state exits inside the program's exit, while the window is destroyed
    // after it.
    EXPECT_TRUE(ContainsInOrder(game.Directory().LogLines(),
                                {"RenderWindow: Exit", "MainProgram::Instance()->Exit()", "ProbeState::Exit",
                                 "MainProgram::Instance()->Exit() ok", "renderWindow.Destroy() ok",
                                 "RenderWindow: Exit 2", "AfxPostQuitMesage ok"}));
}

namespace
{

struct VideoModeCase {
    int videoMode;
    int width;
    int height;
};

// Not built on ScriptedPlayTest, whose SetUp starts the game before a test could write
// options.txt.
class VideoModeTest : public testing::TestWithParam<VideoModeCase>
{
};

} // namespace

TEST_P(VideoModeTest, TheOptionChoosesTheWindowSize)
{
    GameHarness game;
    WW2Parameters::Instance()->videoMode = GetParam().videoMode;
    ASSERT_TRUE(WW2Parameters::Instance()->Save((game.Directory().Path() / "options.txt").c_str()));
    // The parameters are a singleton shared with the game in this process. Without this reset the
    // mode just saved would still be in memory, and a width of 640 or 1600 would not prove that
    // Start read the file.
    WW2Parameters::Instance()->videoMode = 1;
    ASSERT_TRUE(game.Start());
    RECT client = ClientOf(game.Window());
    EXPECT_EQ(client.right - client.left, GetParam().width);
    EXPECT_EQ(client.bottom - client.top, GetParam().height);
}

// A hand-edited value outside the table falls back to the default size.
INSTANTIATE_TEST_SUITE_P(Table, VideoModeTest,
                         testing::Values(VideoModeCase{0, 640, 480}, VideoModeCase{4, 1600, 1200},
                                         VideoModeCase{7, 800, 600}));
