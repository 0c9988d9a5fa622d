/*
 * Checks how the in-game mapper turns key bindings, mouse buttons, the wheel and typed words into
 * action values. Tests change the device singletons, run Frame and then ask for a value by action
 * name. Bindings are a global table that a test may edit, so the fixture saves and restores it
 * around each test. Together the cases separate actions that count while held from those that
 * count only in the frame of the press.
 */
#include "game/InputMapperGameWW2.h"

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "engine/WW2Parameters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

constexpr int KEY_E = 69;
constexpr int KEY_UP = 38;
constexpr int KEY_SPACE = 32;

class InputMapperGameWW2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // The copy is taken before the test body runs, because keyBindings is shared by the whole
        // process and the jump test writes to it.
        memcpy(saved, keyBindings, sizeof(saved));
        Frame();
        Frame();
    }

    void TearDown() override
    {
        // The devices outlive the fixture, so a key left down would still count in the next test.
        // The two frames afterwards let the releases settle as both current and previous state.
        for (int code : {KEY_E, KEY_UP, KEY_SPACE, 118, 49, 27, 13})
            keyboard->KeyUp(code);
        mouse->Set(-1, -1, 0);
        mouse->SetWheel(0);
        Frame();
        Frame();
        memcpy(keyBindings, saved, sizeof(saved));
    }

    void Frame()
    {
        keyboard->Update(0.02f);
        mouse->Update(0.02f);
    }

    float Value(const char* name) { return mapper.GetValue(name); }

    InputMapperGameWW2 mapper;
    KeyboardInput* keyboard = KeyboardInput::Instance();
    MouseInput* mouse = MouseInput::Instance();
    int saved[KEY_BINDING_COUNT][2];
};

} // namespace

TEST_F(InputMapperGameWW2Test, HeldActionsSumBothBindings)
{
    keyboard->KeyDown(KEY_UP);
    keyboard->KeyDown(KEY_E);
    Frame();
    // Both keys are bound to the same action and each adds 1.0. The sum is not limited to 1, so a
    // value of 2.0 is normal here.
    EXPECT_EQ(Value("move forward"), 2.0f);
    EXPECT_EQ(Value("car accelerate"), 2.0f);
    Frame();
    EXPECT_EQ(Value("move forward"), 2.0f) << "held keeps counting";
}

TEST_F(InputMapperGameWW2Test, PressedActionsCountTheFirstCodeOnlyInItsFrame)
{
    mouse->Set(-1, -1, MouseInput::BUTTON_LEFT);
    Frame();
    EXPECT_EQ(Value("fire"), 1.0f);
    EXPECT_EQ(Value("autofire"), 1.0f);
    Frame();
    EXPECT_EQ(Value("fire"), 0.0f);
    EXPECT_EQ(Value("autofire"), 1.0f);

    // The second code of a press counts while held.
    keyBindings[4][1] = -1;
    // The left button has already been down for two frames, so this 1.0 cannot come from a fresh
    // press; fire, whose first code is the button, gave 0.0 in the same frame.
    EXPECT_EQ(Value("jump"), 1.0f);
    Frame();
    EXPECT_EQ(Value("jump"), 1.0f);
}

TEST_F(InputMapperGameWW2Test, ButtonsAndWheelGiveTheirOwnValues)
{
    mouse->Set(-1, -1, MouseInput::BUTTON_RIGHT);
    Frame();
    EXPECT_EQ(Value("toggle sniper mode"), 2.0f);

    mouse->SetWheel(-1);
    Frame();
    // Wheel values keep their sign and size: -1 reaches "next weapon" as -1.0 and leaves "prev
    // weapon" at 0, while 2 arrives as 2.0 at both actions bound to that direction.
    EXPECT_EQ(Value("next weapon"), -1.0f);
    EXPECT_EQ(Value("prev weapon"), 0.0f);
    mouse->SetWheel(2);
    Frame();
    EXPECT_EQ(Value("prev weapon"), 2.0f);
    EXPECT_EQ(Value("sniper zoom in"), 2.0f);
}

TEST_F(InputMapperGameWW2Test, FixedKeysAndConstantActions)
{
    struct Case {
        const char* action;
        int key;
    };
    const Case cases[] = {
        {"quicksave", 118},         {"change weapon 1", 49}, {"esc", 27}, {"cancel cutscene", KEY_SPACE},
        {"menu select", KEY_SPACE}, {"menu select", 13}}; // Return, and the keypad's Enter
    for (const Case& c : cases) {
        keyboard->KeyDown(c.key);
        Frame();
        EXPECT_EQ(Value(c.action), 1.0f) << c.action << " " << c.key;
        // The key is still down in this second frame, so the 0 below shows that holding it does
        // not repeat the action.
        Frame();
        EXPECT_EQ(Value(c.action), 0.0f) << c.action << " only in the frame the key went down";
        keyboard->KeyUp(c.key);
        Frame();
    }
    for (const char* always : {"open browser", "open messages", "open watches", "change camera"})
        EXPECT_EQ(Value(always), 0.0f) << always;
    EXPECT_EQ(Value("move up"), InputMapper::UNKNOWN_VALUE);
}

TEST_F(InputMapperGameWW2Test, CheatWordsHoldUntilTheNextKeyIsReleased)
{
    for (char letter : std::string("GUDWELK")) {
        keyboard->KeyDown(letter);
        Frame();
        keyboard->KeyUp(letter);
        Frame();
    }
    EXPECT_EQ(Value("cheat life"), 1.0f);
    Frame();
    EXPECT_EQ(Value("cheat life"), 1.0f);
    EXPECT_EQ(Value("cheat ammo"), 0.0f);
    keyboard->KeyDown('A');
    Frame();
    keyboard->KeyUp('A');
    Frame();
    EXPECT_EQ(Value("cheat life"), 0.0f);
}

// The play state forgets a word at the end of the frame it held in; keys that spell none stay.
TEST_F(InputMapperGameWW2Test, AWordIsForgottenOnceItSpellsACheat)
{
    for (char letter : std::string("PLUMBE")) {
        keyboard->KeyDown(letter);
        Frame();
        keyboard->KeyUp(letter);
        Frame();
    }
    // Six of the seven letters spell no cheat, so this call must leave them in place; otherwise
    // the T below could not complete the word.
    mapper.ForgetTypedWord();
    EXPECT_TRUE(keyboard->WasTyped("plumbe")) << "no word yet";
    keyboard->KeyDown('T');
    Frame();
    keyboard->KeyUp('T');
    Frame();
    EXPECT_EQ(Value("cheat mission completed"), 1.0f);
    mapper.ForgetTypedWord();
    // No frame has run since the word was forgotten, so the value drops at once rather than at the
    // next update.
    EXPECT_EQ(Value("cheat mission completed"), 0.0f);
    Frame();
    EXPECT_EQ(Value("cheat mission completed"), 0.0f) << "not again in the next frame";
}
