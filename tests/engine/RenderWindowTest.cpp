/*
 * Steps the real window with a manual clock and watches what arrives at the other end. Idle moves
 * the clock and calls the application's idle handler, which updates the game state and the input
 * listeners, and Pump then dispatches the paint. Input is sent as window messages and takes effect
 * with the next accepted frame. The window, the singletons and the clock count outlive a test, so
 * a test has to undo what it changes in them.
 */
#include "engine/RenderWindow.h"
#include "engine/CAmbrelApp.h"
#include "engine/Factories.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/InputListener.h"
#include "engine/KeyboardInput.h"
#include "engine/MainProgram.h"
#include "engine/MouseInput.h"
#include "engine/WatchEntry.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "tests/engine/LogTest.h"

#include <vector>

namespace
{

// The manual clock counts a million units per millisecond.
constexpr int64_t MILLISECOND = 1000000;

// Records the game dt of each update and counts its paints.
class FrameProbe : public GameState
{
public:
    // The factory creates the state from its name and hands the test no pointer, so the
    // constructor leaves one here.
    static FrameProbe* last;

    FrameProbe() { last = this; }
    bool Init() override { return initialised = true; }
    bool Exit() override
    {
        initialised = false;
        return true;
    }
    bool Update(float dt) override
    {
        updates.push_back(dt);
        return true;
    }
    bool Render() override
    {
        ++paints;
        return true;
    }

    std::vector<float> updates;
    int paints = 0;
};
FrameProbe* FrameProbe::last = nullptr;

// Registered under the name that SetUp passes to ChangeState.
FactoryRegistrar<GameStateFactory, FrameProbe> registrar("GameFrameProbe");

// Records the dt the input listeners get.
class DtListener : public InputListener
{
public:
    bool OnInput(float dt) override
    {
        dts.push_back(dt);
        return true;
    }
    std::vector<float> dts;
};

// Gives null when no watch has the name, so check the result before reading its value.
const WatchEntry* FindWatch(const char* name)
{
    for (const WatchEntry& watch : Debug::Instance()->GetWatches())
        if (watch.GetName() == name)
            return &watch;
    return nullptr;
}

class RenderWindowTest : public LogTest
{
protected:
    // The window lives through the suite; it goes down at its end with the renderer it started, as at a shutdown.
    static void TearDownTestSuite()
    {
        renderWindow.Destroy();
        DestroyWindow(renderWindow.GetHwnd());
    }

    void SetUp() override
    {
        LogTest::SetUp();
        // The window's reference time outlives a test: the clock goes on from where the last one left it.
        UseManualClock(clockCount);
        // These settings must be in place before Create. The size tests rely on 320 by 240.
        RenderWare::Instance()->fullScreen = true;
        RenderWare::Instance()->wantedWidth = 320;
        RenderWare::Instance()->wantedHeight = 240;
        if (!renderWindow.IsAlive())
            renderWindow.Create(GetDesktopWindow());
        // The probe exists only once the state has been created by name, so its pointer is read
        // after both calls.
        MainProgram::Instance()->ChangeState("GameFrameProbe");
        MainProgram::Instance()->SetGame();
        probe = FrameProbe::last;
        InputController::Instance()->RegisterInputListener(&listener);
        // A first accepted frame, so that every test measures from a known reference.
        renderWindow.Update();
        // 100 ms lies between the 5 ms minimum and the 300 ms cut, so this frame is accepted
        // whole. What it recorded is cleared below, and a test starts with empty lists.
        AdvanceManualClock(100 * MILLISECOND);
        renderWindow.Update();
        Pump();
        probe->updates.clear();
        probe->paints = 0;
        listener.dts.clear();
    }

    void TearDown() override
    {
        // The listener is a member of the fixture and dies with it, while the controller lives on
        // and would keep a dangling pointer.
        InputController::Instance()->UnregisterInputListener(&listener);
        MainProgram::Instance()->Exit();
        gamePaused = false;
        gameSpeed = 1.0f;
        // Read before the switch back to the real clock; afterwards it would store real time and
        // the next test would not continue from here.
        QueryPerformanceCounter(clockCount);
        UseRealClock();
        Pump();
        LogTest::TearDown();
    }

    // Dispatches what is queued, the paint last.
    static void Pump()
    {
        MSG message;
        while (PeekMessage(message, true))
            DispatchMessage(message);
    }

    // One idle call after the clock moved on by the given milliseconds, and its paint.
    void Idle(double milliseconds)
    {
        // Converted after the multiplication, so fractions of a millisecond survive.
        AdvanceManualClock(int64_t(milliseconds * MILLISECOND));
        theApp.OnIdle(0);
        Pump();
    }

    // SendMessage bypasses the queue: the window has handled the message when this returns.
    static LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return SendMessage(renderWindow.GetHwnd(), message, wParam, lParam);
    }

    static inline int64_t clockCount = 0;
    FrameProbe* probe = nullptr;
    DtListener listener;
};

} // namespace

TEST_F(RenderWindowTest, FramesShorterThan5msWaitAndTheirTimeAddsUp)
{
    // Two calls make 4 ms and are held back. The third brings the sum to 6 ms, and the update gets
    // all of it.
    Idle(2);
    Idle(2);
    EXPECT_TRUE(probe->updates.empty());
    EXPECT_TRUE(listener.dts.empty());
    Idle(2);
    ASSERT_EQ(probe->updates.size(), 1u);
    EXPECT_FLOAT_EQ(probe->updates[0], 0.006f);
    // Every idle call paints, also those that ran no update.
    EXPECT_EQ(probe->paints, 3);
    // A frame of exactly 5 ms is long enough.
    Idle(5);
    EXPECT_EQ(probe->updates.size(), 2u);
}

TEST_F(RenderWindowTest, AStallIsCutTo300ms)
{
    Idle(2000);
    ASSERT_EQ(probe->updates.size(), 1u);
    EXPECT_FLOAT_EQ(probe->updates[0], 0.3f);
    const WatchEntry* fps = FindWatch("fps");
    const WatchEntry* frameTime = FindWatch("delta time ms");
    ASSERT_NE(fps, nullptr);
    ASSERT_NE(frameTime, nullptr);
    // 1 / 0.3 = 3.333: the rate follows the cut time and not the two real seconds.
    EXPECT_NEAR(*static_cast<const float*>(fps->GetValue()), 3.333f, 0.001f);
    // The value is in seconds, whatever the label says.
    EXPECT_FLOAT_EQ(*static_cast<const float*>(frameTime->GetValue()), 0.3f);
    // The reference moved to the end of the stall.
    Idle(10);
    EXPECT_FLOAT_EQ(probe->updates.back(), 0.01f);
}

TEST_F(RenderWindowTest, PauseAndSpeedChangeOnlyTheGameDt)
{
    gamePaused = true;
    Send(WM_KEYDOWN, 'W', 0);
    Idle(20);
    EXPECT_TRUE(KeyboardInput::Instance()->WasPressed('W'));
    gamePaused = false;
    gameSpeed = 2.0f;
    Idle(20);
    // The paused frame gives 0 and the next one 0.02 * 2 = 0.04. The listeners get 0.02 both
    // times, so input goes on during a pause.
    EXPECT_EQ(probe->updates, (std::vector<float>{0.0f, 0.04f}));
    EXPECT_EQ(listener.dts, (std::vector<float>{0.02f, 0.02f}));
    // The keyboard is shared, so the key must not stay down for later tests.
    Send(WM_KEYUP, 'W', 0);
}

TEST_F(RenderWindowTest, MouseMessagesReachTheMouseWhileFocused)
{
    MouseInput* mouse = MouseInput::Instance();
    Send(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(30, 40));
    Idle(20);
    int x, y, buttons;
    mouse->GetPosition(x, y);
    mouse->GetButtons(buttons);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(buttons, MouseInput::BUTTON_LEFT);

    Send(WM_KILLFOCUS, 0, 0);
    // Ignored without focus: x stays at 30 after the next frame.
    Send(WM_MOUSEMOVE, 0, MakeLParam(50, 60));
    Idle(20);
    mouse->GetPosition(x, y);
    EXPECT_EQ(x, 30);
    Send(WM_SETFOCUS, 0, 0);
    // A button message carries a position too, which is how x becomes 50 without a move.
    Send(WM_LBUTTONUP, 0, MakeLParam(50, 60));
    Idle(20);
    mouse->GetPosition(x, y);
    EXPECT_EQ(x, 50);
}

TEST_F(RenderWindowTest, WheelMessagesCountWholeNotches)
{
    const struct {
        int delta;
        int notches;
    } cases[] = {{120, 1}, {-240, -2}, {60, 0}, {-60, 0}};
    for (const auto& test : cases) {
        // The rotation is a signed number in the upper 16 bits: -240 becomes 0xFF10, shifted up.
        // Notches are whole multiples of 120 rounded towards zero, so -60 gives 0 and not -1.
        Send(WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(int16_t(test.delta))) << 16), 0);
        Idle(20);
        EXPECT_EQ(MouseInput::Instance()->GetWheel(), test.notches) << test.delta;
    }
}

TEST_F(RenderWindowTest, FocusLossReleasesTheCaptureAndItsReturnRestoresIt)
{
    MouseInput* mouse = MouseInput::Instance();
    mouse->Capture(true);
    // The capture is let go but remembered, so the returning focus takes it up again without
    // another Capture call.
    Send(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(mouse->IsCaptured());
    Send(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(mouse->IsCaptured());

    // While captured, each frame starts from the centre of the client area.
    Idle(20);
    RECT client;
    GetClientRect(renderWindow.GetHwnd(), client);
    // A client rectangle starts at 0, 0, so half its right and bottom edges is the centre. It is
    // converted because a captured mouse works in screen coordinates.
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(renderWindow.GetHwnd(), centre);
    int x, y;
    mouse->GetPosition(x, y);
    EXPECT_EQ(x, centre.x);
    EXPECT_EQ(y, centre.y);
    // Later tests expect a mouse that is not captured.
    mouse->Capture(false);
}

TEST_F(RenderWindowTest, TheBackgroundIsNeverErased)
{
    // A nonzero answer tells the system that the background is dealt with, so it does not fill it
    // before a paint.
    EXPECT_EQ(Send(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(RenderWindowTest, ANewSizeReachesThePrimaryCamera)
{
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetWidth(), 320.0f);
    // The camera follows the size in the message, while the window itself keeps its 320 pixels.
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(400, 300));
    EXPECT_EQ(camera->GetWidth(), 400.0f);
    EXPECT_EQ(camera->GetHeight(), 300.0f);
    // A top-level window keeps its own size.
    RECT client;
    GetClientRect(renderWindow.GetHwnd(), client);
    EXPECT_EQ(client.right, 320);
    // Gives the camera its old size back for the tests that follow.
    Send(WM_SIZE, SIZE_RESTORED, MakeLParam(320, 240));
}

TEST_F(RenderWindowTest, AfterCloseNothingSteps)
{
    // The close is only queued here, and WM_CLOSE is taken from the queue further down. Between
    // the two, frames must already stand still.
    CloseRenderWindow();
    EXPECT_FALSE(renderWindow.Update());
    // Set so that the idle call has something to clear, which it must do even when no step runs.
    DebugStatus("last frame's status");
    AdvanceManualClock(20 * MILLISECOND);
    theApp.OnIdle(0);
    EXPECT_TRUE(probe->updates.empty());
    EXPECT_EQ(Debug::Instance()->GetStatus(), "");
    EXPECT_NE(ReadLog().find("CloseRenderWindow\n"), std::string::npos);
    // The close runs the shutdown and ends the message loop with 123.
    MSG message;
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_CLOSE);
    DispatchMessage(message);
    // Shutting down must not create another state. Only the pointers are compared; the probe
    // itself is not touched.
    EXPECT_EQ(probe, FrameProbe::last);
    EXPECT_FALSE(MainProgram::Instance()->IsRunning());
    EXPECT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 123u);
}

using RenderWindowDeathTest = RenderWindowTest;

TEST(RenderWindowDeath, WithoutACounterTheFirstFrameEndsWithStatus3)
{
    // This style runs the test binary again for the child process, so the window and renderer
    // start fresh there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The missing counter is set in the child alone, which ends with the process, so nothing has
    // to be restored. The text is matched against its error output.
    EXPECT_EXIT(
        {
            SetPerformanceCounterMissing(true);
            RenderWare::Instance()->fullScreen = true;
            renderWindow.Create(GetDesktopWindow());
            renderWindow.Update();
        },
        testing::ExitedWithCode(3), "No Performance Counter!");
}
