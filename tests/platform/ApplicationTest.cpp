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
        PostQuitMessage(123);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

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
    paints = 0;
    ASSERT_TRUE(application.RunFrames(3));
    EXPECT_EQ(paints, 3);
    EXPECT_EQ(application.counts, (std::vector<long>{0, 1, 2}));

    PostMessage(application.GetMainWindow(), WM_USER, 0, 0);
    ASSERT_TRUE(application.RunFrames(1));
    EXPECT_EQ(application.counts.back(), 0) << "a message ends the idle phase";
}

TEST_F(ApplicationTest, QuitCodeBecomesTheExitCode)
{
    application.closeAfter = 4;
    EXPECT_EQ(application.Run(), 123);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(application.counts.size(), 4u);
    EXPECT_FALSE(IsWindow(application.GetMainWindow()));
    EXPECT_FALSE(application.RunFrames(1));
}

TEST_F(ApplicationTest, TheLoopLeavesTheIdlePeriodBetweenIdleCallsAndTheSeamDoesNot)
{
    application.idlePeriod = 0.05;
    ASSERT_TRUE(application.InitInstance());
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(application.RunFrames(20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20 * 50));
    DestroyWindow(application.GetMainWindow());

    application.counts.clear();
    application.closeAfter = 6;
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(application.Run(), 123);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * 50));
}

TEST_F(ApplicationTest, FailedStartEndsWithStatusOne)
{
    application.initResult = false;
    EXPECT_EQ(application.Run(), 1);
    EXPECT_TRUE(application.counts.empty());
}

} // namespace
