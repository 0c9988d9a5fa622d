/*
 * Checks the order and number of messages a window receives, from its own calls, synthetic input
 * and process signals. Each test acts on a recording window, then pumps the queue and compares the
 * recorded messages of the kinds it names. The queue and the set of open windows outlive a test,
 * so each one must leave both empty for the next.
 */
#include "platform/os/Window.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/Paint.h"
#include "platform/os/SyntheticInput.h"
#include "tests/platform/RecordingWindow.h"

#include <gtest/gtest.h>

#include <csignal>

namespace
{

std::vector<UINT> Kinds(const std::vector<RecordedMessage>& messages)
{
    std::vector<UINT> kinds;
    for (const RecordedMessage& message : messages) {
        kinds.push_back(message.message);
    }
    return kinds;
}

class WindowTest : public testing::Test
{
protected:
    void SetUp() override { window = CreateRecordingWindow(); }
    void TearDown() override
    {
        // Some tests have already closed the window here. The pump afterwards clears what is still
        // queued, which the next test would otherwise record.
        DestroyWindow(window);
        PumpAndTake();
    }

    HWND window = nullptr;
};

TEST_F(WindowTest, InvalidationsCoalesceIntoOnePaintAfterTheQueuedMessages)
{
    InvalidateRect(window, nullptr, false);
    PostMessage(window, WM_USER + 1, 0, 0);
    InvalidateRect(window, nullptr, false);
    PostMessage(window, WM_USER + 2, 0, 0);
    InvalidateRect(window, nullptr, false);

    // Three invalidations mixed with two posts give a single paint, and it comes last.
    EXPECT_EQ(Kinds(PumpAndTake({WM_USER + 1, WM_USER + 2, WM_PAINT})),
              (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
    EXPECT_TRUE(PumpAndTake({WM_PAINT}).empty());
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndBeforeThePaint)
{
    InvalidateRect(window, nullptr, false);
    PostQuitMessage(123);
    PostMessage(window, WM_USER, 0, 0);

    MSG message;
    // The messages come out in the reverse of the order they were asked for above: the posted one,
    // the quit, then the paint.
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_USER);
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 123u);
    ASSERT_TRUE(PeekMessage(message, true));
    EXPECT_EQ(message.message, WM_PAINT);
}

TEST_F(WindowTest, NestedPaintsAreHarmlessAndEraseOnlyWhenAsked)
{
    InvalidateRect(window, nullptr, true);
    PAINTSTRUCT outer;
    PAINTSTRUCT inner;
    ASSERT_TRUE(BeginPaint(window, outer));
    ASSERT_TRUE(BeginPaint(window, inner));
    EXPECT_TRUE(EndPaint(window, inner));
    EXPECT_TRUE(EndPaint(window, outer));
    // Both begun paints are ended by now, so a third EndPaint has nothing to end and fails.
    EXPECT_FALSE(EndPaint(window, outer));
    // Painting by hand used up the invalidation: no WM_PAINT follows, and two BeginPaint calls
    // erased only once.
    EXPECT_EQ(Kinds(PumpAndTake({WM_ERASEBKGND, WM_PAINT})), (std::vector<UINT>{WM_ERASEBKGND}));

    InvalidateRect(window, nullptr, false);
    EXPECT_EQ(Kinds(PumpAndTake({WM_ERASEBKGND, WM_PAINT})), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(WindowTest, CloseButtonArrivesAsCloseAndTheDefaultDestroys)
{
    SyntheticCloseRequest(window);
    EXPECT_EQ(Kinds(PumpAndTake({WM_CLOSE, WM_DESTROY})), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, TerminationSignalsArriveAsClose)
{
    for (int signal : {SIGTERM, SIGINT}) {
        // Made before the signal, so that two windows are open and the choice of the older one
        // shows. It becomes the oldest in the next round, and the last one is left for TearDown.
        HWND other = CreateRecordingWindow();
        std::raise(signal);
        std::vector<RecordedMessage> closes = PumpAndTake({WM_CLOSE});
        ASSERT_EQ(closes.size(), 1u) << signal;
        EXPECT_EQ(closes[0].window, window) << "the oldest window is closed";
        EXPECT_FALSE(IsWindow(window));
        window = other;
    }
}

TEST_F(WindowTest, ASecondSignalWaitsForTheCloseTheFirstAsked)
{
    // All three signals arrive before anything is pumped, so the first close is still pending when
    // the others come.
    std::raise(SIGTERM);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::vector<RecordedMessage> closes = PumpAndTake({WM_CLOSE});
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].window, window);
    window = CreateRecordingWindow();
}

TEST_F(WindowTest, FocusMessagesFollowTheWindowManager)
{
    SyntheticFocus(window, false);
    SyntheticFocus(window, false);
    SyntheticFocus(window, true);
    // The repeated loss of focus adds no second WM_KILLFOCUS.
    EXPECT_EQ(Kinds(PumpAndTake({WM_SETFOCUS, WM_KILLFOCUS})), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(WindowTest, MessagesForADestroyedWindowAreDropped)
{
    HWND other = CreateRecordingWindow();
    // Queued while the window still exists, so it is the destruction that must drop it; a post
    // after that is refused outright.
    PostMessage(other, WM_USER, 0, 0);
    DestroyWindow(other);
    EXPECT_TRUE(PumpAndTake({WM_USER}).empty());
    EXPECT_FALSE(PostMessage(other, WM_USER, 0, 0));
}

TEST_F(WindowTest, TopmostPopUpKeepsItsClientSize)
{
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW);
    std::vector<RecordedMessage> sizes = PumpAndTake({WM_SIZE});
    RECT client;
    ASSERT_TRUE(GetClientRect(window, client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    ASSERT_FALSE(sizes.empty());
    // The last size message must agree with the client rectangle: width in the low word, height in
    // the high word.
    EXPECT_EQ(LowWord(uintptr_t(sizes.back().lParam)), 800);
    EXPECT_EQ(HighWord(uintptr_t(sizes.back().lParam)), 600);
}

} // namespace
