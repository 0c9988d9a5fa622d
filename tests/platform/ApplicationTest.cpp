/*
 * Tests the application's message loop with a real window whose procedure counts paints and close
 * requests. Each idle call records its count and time and invalidates the window, so a drawn frame
 * shows up as one paint. RunFrames is the seam that lets a test advance a given number of frames,
 * while Run goes through start, loop and exit code. The counters are global because the window
 * procedure is a plain function; SetUp resets them for each test.
 */
#include "platform/app/Application.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/Paint.h"
#include "platform/os/Window.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

int paints = 0;
int closes = 0;

LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        ++paints;
        PAINTSTRUCT paint;
        BeginPaint(window, paint);
        FillRect(window, paint.paintRect, StockBrush::Black);
        EndPaint(window, paint);
        return 0;
    }
    if (message == WM_CLOSE) {
        ++closes;
        // The quit code is posted first, then the message falls through to the default procedure,
        // which destroys the window.
        PostQuitMessage(123);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Scripts an application for the tests: initResult decides whether the start succeeds, idlePeriod
// sets the pace, and closeAfter names the idle call that asks the window to close. The default of
// -1 matches no count, so such a run never closes itself.
class FrameApplication : public Application
{
public:
    bool InitInstance() override
    {
        RegisterWindowClass(WindowClass{"Frame Window", CS_HREDRAW | CS_VREDRAW, FrameProcedure, StockBrush::White});
        HWND window = CreateWindowEx(0, "Frame Window", "", WS_POPUP, 0, 0, 64, 48, GetDesktopWindow());
        ShowWindow(window, SW_SHOW);
        SetMainWindow(window);
        return initResult;
    }
    bool OnIdle(long count) override
    {
        counts.push_back(count);
        idleTimes.push_back(std::chrono::steady_clock::now());
        // Without this there would be nothing to redraw, and the frame would bring no paint.
        InvalidateRect(GetMainWindow(), nullptr, false);
        if (int(counts.size()) == closeAfter) {
            PostMessage(GetMainWindow(), WM_CLOSE, 0, 0);
        }
        return true;
    }

    double IdlePeriod() override { return idlePeriod; }

    bool initResult = true;
    int closeAfter = -1;
    double idlePeriod = 0.0;
    std::vector<long> counts;
    std::vector<std::chrono::steady_clock::time_point> idleTimes;
};

class ApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        paints = 0;
        closes = 0;
    }
    void TearDown() override
    {
        // A window left over from a test is destroyed first, then the queue is emptied, so that no
        // message, a quit included, reaches the next test.
        if (IsWindow(application.GetMainWindow())) {
            DestroyWindow(application.GetMainWindow());
        }
        MSG message;
        while (PeekMessage(message, true)) {
        }
    }

    FrameApplication application;
};

TEST_F(ApplicationTest, RegistersItself)
{
    EXPECT_EQ(Application::Instance(), &application);
}

TEST_F(ApplicationTest, EachIdleCallGetsOnePaintAndTheCountRises)
{
    ASSERT_TRUE(application.InitInstance());
    ASSERT_TRUE(application.PumpMessagesOnce());
    // Showing the window may already have painted it, so counting starts after that first pump.
    paints = 0;
    ASSERT_TRUE(application.RunFrames(3));
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(application.counts, (std::vector<long>{0, 1, 2}));

    // The posted message is handled before the next idle call, which starts a new idle phase and
    // so receives 0 instead of 3.
    PostMessage(application.GetMainWindow(), WM_USER, 0, 0);
    ASSERT_TRUE(application.RunFrames(1));
    EXPECT_EQ(application.counts.back(), 0) << "a message ends the idle phase";
}

TEST_F(ApplicationTest, FramesRunUndrawnTakeBackTheirPaintsAndCountOn)
{
    ASSERT_TRUE(application.InitInstance());
    ASSERT_TRUE(application.PumpMessagesOnce());
    paints = 0;
    // Passing the window makes the frames run undrawn: idle calls still happen and their counts
    // rise, but the pending paints are withdrawn. The following drawn frame paints once, not once
    // for each frame skipped.
    ASSERT_TRUE(application.RunFrames(3, application.GetMainWindow()));
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(application.counts, (std::vector<long>{0, 1, 2}));
    ASSERT_TRUE(application.RunFrames(1));
    EXPECT_EQ(paints, 1) << "the next frame drawn";
    EXPECT_EQ(application.counts.back(), 3);
}

TEST_F(ApplicationTest, QuitCodeBecomesTheExitCode)
{
    // Run calls InitInstance itself. The fourth idle call posts the close, and the quit that
    // follows ends the loop before a fifth.
    application.closeAfter = 4;
    EXPECT_EQ(application.Run(), 123);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(application.counts.size(), 4u);
    EXPECT_FALSE(IsWindow(application.GetMainWindow()));
    // After the quit, asking for another frame is refused.
    EXPECT_FALSE(application.RunFrames(1));
}

TEST_F(ApplicationTest, TheLoopLeavesTheIdlePeriodBetweenIdleCallsAndTheSeamDoesNot)
{
    const auto period = std::chrono::milliseconds(20);
    application.idlePeriod = std::chrono::duration<double>(period).count();
    ASSERT_TRUE(application.InitInstance());
    // Waiting between its 20 frames, the seam would take 19 periods.
    ASSERT_TRUE(application.RunFrames(20));
    ASSERT_EQ(application.idleTimes.size(), 20u);
    EXPECT_LT(application.idleTimes.back() - application.idleTimes.front(), 10 * period);
    // Run will create a window of its own, so the first one is removed. The lists are emptied too,
    // since closeAfter is compared with the length of counts.
    DestroyWindow(application.GetMainWindow());

    application.counts.clear();
    application.idleTimes.clear();
    application.closeAfter = 6;
    EXPECT_EQ(application.Run(), 123);
    // Half a period of slack: the loop reads its clock just before the call does.
    for (size_t call = 1; call < application.idleTimes.size(); ++call) {
        EXPECT_GE(application.idleTimes[call] - application.idleTimes[call - 1], period / 2) << call;
    }
}

// InitInstance creates its window even when it reports failure, but Run ends with 1 before any
// idle call.
TEST_F(ApplicationTest, FailedStartEndsWithStatusOne)
{
    application.initResult = false;
    EXPECT_EQ(application.Run(), 1);
    EXPECT_TRUE(application.counts.empty());
}

} // namespace
