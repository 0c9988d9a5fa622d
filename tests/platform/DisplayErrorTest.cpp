// X errors on a real display: only an error about one of the program's windows is taken as that window destroyed
// from outside; an error about another client's window goes on to the handlers before ours, and so does every
// error that names no window, also after such a loss.
#include "platform/os/OsWindow.h"
#include "tests/platform/RecordingWindow.h"
#include "tests/support/TestChild.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstring>

namespace
{

std::vector<int> reported;

int RecordError(Display*, XErrorEvent* error)
{
    reported.push_back(error->error_code);
    return 0;
}

// A window of another connection, already destroyed: a request about it fails with BadWindow.
XID GoneWindow(Display* other)
{
    XID window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(other, window);
    XSync(other, False);
    return window;
}

// The top-level X window with the name, or 0.
XID WindowNamed(Display* other, const char* name)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XID found = 0;
    if (XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; i++) {
            char* title = nullptr;
            if (XFetchName(other, children[i], &title) && title && strcmp(title, name) == 0)
                found = children[i];
            XFree(title);
        }
        XFree(children);
    }
    return found;
}

// The child runs on the test's display: the environment it was started with names it.
TEST(DisplayErrorTest, OnlyAnErrorAboutTheProgramsWindowIsItsLoss)
{
    if (TestChild::Case()) {
        TestChild::Begin({});
        // Before the window system starts, so that its handler comes last in the chain.
        XSetErrorHandler(RecordError);
        HWND window = CreateRecordingWindow();
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);

        XMapWindow(other, GoneWindow(other));
        XSync(other, False);
        EXPECT_FALSE(WasWindowLost()) << "another client's window";
        EXPECT_EQ(reported, std::vector<int>{BadWindow});

        XID ours = WindowNamed(other, "test");
        ASSERT_NE(ours, 0u);
        XDestroyWindow(other, ours);
        XSync(other, False);
        SetWindowPos(window, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpAndTake();
        EXPECT_TRUE(WasWindowLost()) << "the program's window";
        EXPECT_EQ(reported, std::vector<int>{BadWindow}) << "the lost window's errors are ignored";

        // An atom that no client made.
        XFree(XGetAtomName(other, Atom(0x7fffffff)));
        XSync(other, False);
        EXPECT_EQ(reported, (std::vector<int>{BadWindow, BadAtom})) << "after the loss too";
        TestChild::Exit();
    }
    VirtualDisplay display;
    if (!display.IsUp())
        GTEST_SKIP() << "no Xvfb";
    DisplayEnvironment environment(display.Name());
    EXPECT_EQ(TestChild("the errors").Wait(), 0);
}

} // namespace
