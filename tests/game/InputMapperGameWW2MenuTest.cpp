/*
 * Drives the menu's input mapper through the real keyboard and mouse singletons and checks the
 * number it returns for each action name. Raw state is set first, Frame then updates both devices,
 * and only after that does GetValue show the new state. Menu actions are checked from a table of
 * successive frames, the typed quick start word letter by letter.
 */
#include "game/InputMapperGameWW2Menu.h"

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "tests/engine/LogTest.h"

namespace
{

class InputMapperGameWW2MenuTest : public LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // A press is told from a held key by comparing frames, so two updates are run: the second
        // leaves nothing from an earlier test looking newly pressed or released.
        Frame();
        Frame();
    }

    void TearDown() override
    {
        mouse->Set(0, 0, 0);
        Frame();
        Frame();
        LogTest::TearDown();
    }

    void Frame()
    {
        keyboard->Update(0.02f);
        mouse->Update(0.02f);
    }

    // The key is down for one frame and up for the next, so the release has been processed by the
    // time the caller reads a value.
    void Tap(int code)
    {
        keyboard->KeyDown(code);
        Frame();
        keyboard->KeyUp(code);
        Frame();
    }

    KeyboardInput* keyboard = KeyboardInput::Instance();
    MouseInput* mouse = MouseInput::Instance();
    InputMapperGameWW2Menu mapper;
};

} // namespace

TEST_F(InputMapperGameWW2MenuTest, ActionsFollowTheKeysAndTheMouseFrameByFrame)
{
    struct Step {
        int keyDown;       // pressed before the frame, 0 for none
        int keyUp;         // released before the frame
        int x, y, buttons; // the mouse at the frame
        float up, down, select, drag;
    };
    // The rows are one continuous sequence, and each depends on the state the row before left
    // behind. At index 5, for example, Space is released in the same frame as the left button goes
    // down, so the select value of 1 must come from the button.
    const Step steps[] = {
        {38, 0, 10, 20, 0, 1, 0, 0, 0},                                  // Up arrow went down
        {0, 0, 10, 20, 0, 0, 0, 0, 0},                                   // held: no second press
        {40, 38, 10, 20, 0, 0, 1, 0, 0},                                 // Down arrow
        {32, 40, 10, 20, 0, 0, 0, 1, 0},                                 // Space chooses once
        {0, 0, 10, 20, 0, 0, 0, 0, 0},   {0, 32, 30, 40, 1, 0, 0, 1, 1}, // left button pressed: chooses and drags
        {0, 0, 31, 41, 1, 0, 0, 0, 1},                                   // held: drags only
        {0, 0, 31, 41, 2, 0, 0, 0, 0},                                   // the right button neither chooses nor drags
        {13, 0, 31, 41, 0, 0, 0, 1, 0},                                  // Return chooses as Space does
        {0, 13, 31, 41, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (step.keyDown)
            keyboard->KeyDown(step.keyDown);
        if (step.keyUp)
            keyboard->KeyUp(step.keyUp);
        mouse->Set(step.x, step.y, step.buttons);
        Frame();
        EXPECT_EQ(mapper.GetValue("menu up"), step.up) << i;
        EXPECT_EQ(mapper.GetValue("menu down"), step.down) << i;
        EXPECT_EQ(mapper.GetValue("menu select"), step.select) << i;
        EXPECT_EQ(mapper.GetValue("menu drag"), step.drag) << i;
        EXPECT_EQ(mapper.GetValue("menu mouse x"), float(step.x)) << i;
        EXPECT_EQ(mapper.GetValue("menu mouse y"), float(step.y)) << i;
    }
}

TEST_F(InputMapperGameWW2MenuTest, TheQuickStartWordAndUnknownNames)
{
    for (int letter : {'T', 'U', 'V', 'I'})
        Tap(letter);
    // Four of the five letters are not enough. The value turns to 1 once X completes the word,
    // survives a frame without typing and drops to 0 when another letter follows.
    EXPECT_EQ(mapper.GetValue("cheat quickstart"), 0.0f);
    Tap('X');
    EXPECT_EQ(mapper.GetValue("cheat quickstart"), 1.0f);
    Frame();
    EXPECT_EQ(mapper.GetValue("cheat quickstart"), 1.0f);
    Tap('A');
    EXPECT_EQ(mapper.GetValue("cheat quickstart"), 0.0f);

    // Names are matched exactly, including case: "menu select" is an action but "Menu select" is
    // unknown.
    EXPECT_EQ(mapper.GetValue("fire"), InputMapper::UNKNOWN_VALUE);
    EXPECT_EQ(mapper.GetValue("Menu select"), InputMapper::UNKNOWN_VALUE);
    EXPECT_FALSE(mapper.StartMapping("mouse"));
    EXPECT_FALSE(mapper.StopMapping("mouse"));
}
