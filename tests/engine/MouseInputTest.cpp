/*
 * Raw input goes in through Set, SetWheel and ResetPosition, Update turns it into the state of one
 * frame, and the getters return that state. The tests of movement, buttons and wheel therefore
 * feed, update and read in this order. A test builds its own MouseInput, so nothing carries over,
 * except the cursor counter, which lies outside the object and is compared with its earlier value.
 */
#include "engine/MouseInput.h"
#include "platform/os/Cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Delta {
    int x;
    int y;
};

Delta DeltaOf(const MouseInput& mouse)
{
    Delta delta;
    mouse.GetDelta(delta.x, delta.y);
    return delta;
}

// The buttons of a mouse message and the buttons and newly pressed buttons of the update after it.
struct ButtonFrame {
    int raw;
    int buttons;
    int events;
};

// Plays one row per frame on the same mouse, so the order of the rows matters: the events of a row
// depend on the buttons of the row before.
void ExpectButtons(MouseInput& mouse, const std::vector<ButtonFrame>& frames)
{
    for (const ButtonFrame& frame : frames) {
        mouse.Set(-1, -1, frame.raw);
        mouse.Update(0.02f);
        int buttons, events;
        mouse.GetButtons(buttons);
        mouse.GetButtonEvents(events);
        EXPECT_EQ(buttons, frame.buttons) << frame.raw;
        EXPECT_EQ(events, frame.events) << frame.raw;
    }
}

// ShowCursor returns the counter only after changing it, so it is raised, read and lowered again:
// from 0 it returns 1, the result is 0, and the counter ends at 0.
int CursorCounter()
{
    int counter = ShowCursor(true) - 1;
    ShowCursor(false);
    return counter;
}

} // namespace

TEST(MouseInput, FirstUpdateReportsNoMovement)
{
    MouseInput mouse;
    mouse.Set(400, 300, 0);
    mouse.Update(0.02f);
    int x, y;
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(DeltaOf(mouse).x, 0);
    EXPECT_EQ(DeltaOf(mouse).y, 0);

    // Measured from the first position: 410 - 400 = 10 and 290 - 300 = -10.
    mouse.Set(410, 290, 0);
    mouse.Update(0.02f);
    EXPECT_EQ(DeltaOf(mouse).x, 10);
    EXPECT_EQ(DeltaOf(mouse).y, -10);
    // No message, no movement.
    mouse.Update(0.02f);
    EXPECT_EQ(DeltaOf(mouse).x, 0);
}

TEST(MouseInput, RecentredCursorGivesItsMovementFromTheCentre)
{
    MouseInput mouse;
    mouse.Set(10, 10, MouseInput::BUTTON_LEFT);
    mouse.Update(0.02f);
    for (int frame = 0; frame < 3; ++frame) {
        // As the frame step does while captured: the cursor's screen position, the buttons untouched.
        mouse.ResetPosition(512, 384);
        // The movement is 517 - 512 = 5 in each round. Without the reset the second round would
        // measure 517 against 517 and give 0.
        mouse.Set(517, 384, -1);
        mouse.Update(0.02f);
        EXPECT_EQ(DeltaOf(mouse).x, 5);
        EXPECT_EQ(DeltaOf(mouse).y, 0);
    }
    int buttons;
    mouse.GetButtons(buttons);
    EXPECT_EQ(buttons, MouseInput::BUTTON_LEFT);
}

TEST(MouseInput, WheelKeepsTheLastMessageOfTheFrame)
{
    MouseInput mouse;
    mouse.SetWheel(1);
    mouse.SetWheel(1);
    mouse.Update(0.02f);
    EXPECT_EQ(mouse.GetWheel(), 1);
    mouse.Update(0.02f);
    EXPECT_EQ(mouse.GetWheel(), 0);
    mouse.SetWheel(-1);
    mouse.Update(0.02f);
    EXPECT_EQ(mouse.GetWheel(), -1);
}

TEST(MouseInput, ButtonEventsAreTheNewlyPressedButtons)
{
    MouseInput mouse;
    // An event is a button that is down now and was not in the frame before: going from 1 to 3
    // gives 2, and going from 2 to 17 gives both new bits, 17.
    const std::vector<ButtonFrame> frames = {
        {MouseInput::BUTTON_LEFT, 1, 1},
        {MouseInput::BUTTON_LEFT | MouseInput::BUTTON_RIGHT, 3, 2},
        {-1, 3, 0}, // a message without buttons keeps them
        {MouseInput::BUTTON_RIGHT, 2, 0},
        {MouseInput::BUTTON_MIDDLE | MouseInput::BUTTON_LEFT, 17, 17},
    };
    ExpectButtons(mouse, frames);
}

TEST(MouseInput, CaptureHidesTheCursorAndReleaseShowsIt)
{
    MouseInput mouse;
    int shown = CursorCounter();
    EXPECT_FALSE(mouse.IsCaptured());
    mouse.Capture(true);
    EXPECT_TRUE(mouse.IsCaptured());
    EXPECT_EQ(CursorCounter(), shown - 1);
    mouse.Capture(false);
    EXPECT_FALSE(mouse.IsCaptured());
    EXPECT_EQ(CursorCounter(), shown);
}

TEST(MouseInput, AnIgnoredButtonCountsAgainOnlyAfterItsRelease)
{
    MouseInput mouse;
    mouse.Set(-1, -1, MouseInput::BUTTON_LEFT);
    mouse.Update(0.02f);
    mouse.IgnoreHeldButtons();
    // The left button is still held in the first two rows and stays masked out. The third row
    // releases it, so the press in the fourth counts again, with event 1.
    const std::vector<ButtonFrame> frames = {
        {MouseInput::BUTTON_LEFT, 0, 0},
        {MouseInput::BUTTON_LEFT | MouseInput::BUTTON_RIGHT, 2, 2}, // pressed after the call
        {MouseInput::BUTTON_RIGHT, 2, 0},
        {MouseInput::BUTTON_LEFT | MouseInput::BUTTON_RIGHT, 3, 1},
    };
    ExpectButtons(mouse, frames);
}
