/*
 * Checks that synthetic keys, mouse moves, buttons and wheel turns reach a window as the right
 * Win32 messages. Each test sends events to a recording window, then PumpAndTake hands back the
 * messages of the kinds asked for, and these are compared in order with a full expected list. Held
 * keys and buttons affect later messages, so the tests release what they press.
 */
#include "platform/os/Messages.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/VirtualKeys.h"
#include "platform/os/Window.h"
#include "tests/platform/RecordingWindow.h"

#include <gtest/gtest.h>

namespace
{

// Both plain and system kinds are taken, so a key sent as the wrong kind shows up as a mismatch.
// Other kinds, such as WM_CHAR, stay out of the comparison.
constexpr std::initializer_list<UINT> keyMessages = {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP};
// WM_SETCURSOR is left out on purpose of the count: it comes with each move and would upset a list
// of mouse messages alone.
constexpr std::initializer_list<UINT> mouseMessages = {WM_MOUSEMOVE,   WM_LBUTTONDOWN,   WM_LBUTTONUP,
                                                       WM_RBUTTONDOWN, WM_RBUTTONUP,     WM_MBUTTONDOWN,
                                                       WM_MBUTTONUP,   WM_LBUTTONDBLCLK, WM_MOUSEWHEEL};

struct Key {
    UINT message;
    int virtualKey;
    bool repeat;

    bool operator==(const Key&) const = default;
};

// Used by the test library to print a mismatch. The message is in hex and the key in decimal, so a
// repeated W reads "100 87 repeat".
std::ostream& operator<<(std::ostream& out, const Key& key)
{
    return out << std::hex << key.message << " " << std::dec << key.virtualKey << (key.repeat ? " repeat" : "");
}

std::vector<Key> TakeKeys()
{
    std::vector<Key> keys;
    for (const RecordedMessage& recorded : PumpAndTake(keyMessages)) {
        // Win32 sets this bit on every key release too, as it tells that the key was down before.
        // It therefore counts only for WM_KEYDOWN; a repeated system key would be listed as not
        // repeated.
        keys.push_back(Key{recorded.message, int(recorded.wParam),
                           (recorded.lParam & KF_REPEAT_BIT) != 0 && recorded.message == WM_KEYDOWN});
    }
    return keys;
}

class InputTest : public testing::Test
{
protected:
    // The class style has no CS_DBLCLKS; the mouse test below depends on that.
    void SetUp() override { window = CreateRecordingWindow(320, 240, CS_HREDRAW | CS_VREDRAW); }
    void TearDown() override
    {
        DestroyWindow(window);
        // Takes out what is still queued, the messages of the destruction included, so the next
        // test starts with none of it.
        PumpAndTake();
    }

    void Tap(const char* name)
    {
        // A failure here ends only Tap; the calling test goes on and fails at its comparison.
        ASSERT_TRUE(SyntheticKeyDown(window, name)) << name;
        ASSERT_TRUE(SyntheticKeyUp(window, name)) << name;
    }

    HWND window = nullptr;
};

TEST_F(InputTest, KeysArriveAsVirtualKeyCodes)
{
    // Letters and digits have their ASCII codes as virtual keys. Left and right modifiers share
    // one code, and so do the two Enter keys, because wParam does not tell them apart.
    const std::pair<const char*, int> table[] = {
        {"A", 'A'},
        {"Z", 'Z'},
        {"0", '0'},
        {"9", '9'},
        {"Left", VK_LEFT},
        {"Up", VK_UP},
        {"Right", VK_RIGHT},
        {"Down", VK_DOWN},
        {"F1", VK_F1},
        {"F12", VK_F12},
        {"Return", VK_RETURN},
        {"Escape", VK_ESCAPE},
        {"Space", VK_SPACE},
        {"Tab", VK_TAB},
        {"Backspace", VK_BACK},
        {"Insert", VK_INSERT},
        {"Delete", VK_DELETE},
        {"Home", VK_HOME},
        {"End", VK_END},
        {"PageUp", VK_PRIOR},
        {"PageDown", VK_NEXT},
        {"Left Shift", VK_SHIFT},
        {"Right Shift", VK_SHIFT},
        {"Left Ctrl", VK_CONTROL},
        {"Right Ctrl", VK_CONTROL},
        {"Keypad 0", VK_NUMPAD0},
        {"Keypad 9", VK_NUMPAD0 + 9},
        {"Keypad Enter", VK_RETURN},
        {";", VK_OEM_1},
        {"[", VK_OEM_4},
        {"'", VK_OEM_7},
        {"-", VK_OEM_MINUS},
    };
    for (const auto& [name, virtualKey] : table) {
        Tap(name);
        // The queue is emptied for each name, so one wrong key does not spoil the comparison for
        // the next.
        EXPECT_EQ(TakeKeys(), (std::vector<Key>{{WM_KEYDOWN, virtualKey, false}, {WM_KEYUP, virtualKey, false}}))
            << name;
    }
}

TEST_F(InputTest, ModifiersOtherThanAltLeaveKeysPlain)
{
    SyntheticKeyDown(window, "Left Shift");
    // The code names the key and not the character, so A is 'A' with or without Shift.
    Tap("A");
    SyntheticKeyUp(window, "Left Shift");
    SyntheticKeyDown(window, "Left Ctrl");
    Tap("C");
    SyntheticKeyUp(window, "Left Ctrl");
    EXPECT_EQ(TakeKeys(), (std::vector<Key>{{WM_KEYDOWN, VK_SHIFT, false},
                                            {WM_KEYDOWN, 'A', false},
                                            {WM_KEYUP, 'A', false},
                                            {WM_KEYUP, VK_SHIFT, false},
                                            {WM_KEYDOWN, VK_CONTROL, false},
                                            {WM_KEYDOWN, 'C', false},
                                            {WM_KEYUP, 'C', false},
                                            {WM_KEYUP, VK_CONTROL, false}}));
}

TEST_F(InputTest, AutoRepeatSendsFurtherKeyDownsMarkedAsRepeats)
{
    SyntheticKeyDown(window, "W");
    // Repeats come with no key-up between them: one press and two repeats make three key-downs and
    // a single key-up.
    SyntheticKeyRepeat(window, "W");
    SyntheticKeyRepeat(window, "W");
    SyntheticKeyUp(window, "W");
    EXPECT_EQ(TakeKeys(),
              (std::vector<Key>{
                  {WM_KEYDOWN, 'W', false}, {WM_KEYDOWN, 'W', true}, {WM_KEYDOWN, 'W', true}, {WM_KEYUP, 'W', false}}));
}

TEST_F(InputTest, AltCombinationsAndF10AreSystemKeys)
{
    SyntheticKeyDown(window, "Left Alt");
    Tap("X");
    SyntheticKeyUp(window, "Left Alt");
    // Alt is up again by now, so F10 must be a system key in its own right.
    Tap("F10");
    EXPECT_EQ(TakeKeys(), (std::vector<Key>{{WM_SYSKEYDOWN, VK_MENU, false},
                                            {WM_SYSKEYDOWN, 'X', false},
                                            {WM_SYSKEYUP, 'X', false},
                                            {WM_SYSKEYUP, VK_MENU, false},
                                            {WM_SYSKEYDOWN, VK_F10, false},
                                            {WM_SYSKEYUP, VK_F10, false}}));
}

TEST_F(InputTest, AKeyHeldBeforeAltIsReleasedAsAPlainKey)
{
    SyntheticKeyDown(window, "W");
    SyntheticKeyDown(window, "Left Alt");
    // W went down as a plain key, so its release must be plain too although Alt is held. Code that
    // pairs WM_KEYDOWN with WM_KEYUP would otherwise see W as held for good.
    SyntheticKeyUp(window, "W");
    SyntheticKeyUp(window, "Left Alt");
    EXPECT_EQ(TakeKeys(), (std::vector<Key>{{WM_KEYDOWN, 'W', false},
                                            {WM_SYSKEYDOWN, VK_MENU, false},
                                            {WM_KEYUP, 'W', false},
                                            {WM_SYSKEYUP, VK_MENU, false}}));
    // A key that is down has the high bit set. In Win32 this state follows the messages taken from
    // the queue, so it is read after TakeKeys.
    EXPECT_EQ(GetKeyState('W'), 0);
}

TEST_F(InputTest, MouseMessagesCarryClientPositionAndButtonFlags)
{
    // Button events are given no position of their own: they report that of the last move, here
    // (10, 20).
    SyntheticMouseMove(window, 10, 20);
    SyntheticMouseButton(window, SyntheticButton::Left, true);
    SyntheticMouseButton(window, SyntheticButton::Right, true);
    SyntheticMouseButton(window, SyntheticButton::Middle, true);
    SyntheticMouseMove(window, 30, 5);
    SyntheticMouseButton(window, SyntheticButton::Left, false);
    SyntheticMouseButton(window, SyntheticButton::Left, true, 2); // no double clicks for this class
    std::vector<RecordedMessage> messages = PumpAndTake(mouseMessages);

    struct Expected {
        UINT message;
        WPARAM flags;
        int x;
        int y;
    };
    // The flags show the buttons as they are after the event. A press includes its own button,
    // while the release of the left one leaves only right and middle.
    const Expected expected[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 10, 20},
        {WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, 10, 20},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, 30, 5},
        {WM_LBUTTONUP, MK_RBUTTON | MK_MBUTTON, 30, 5},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, 30, 5},
    };
    // Fatal, because the loop below runs over the messages and would index past the end of a
    // shorter expected list.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].message, expected[i].message) << i;
        EXPECT_EQ(messages[i].wParam, expected[i].flags) << i;
        EXPECT_EQ(GetXLParam(messages[i].lParam), expected[i].x) << i;
        EXPECT_EQ(GetYLParam(messages[i].lParam), expected[i].y) << i;
    }
    // Buttons left down would add their flags to the mouse messages of later tests.
    SyntheticMouseButton(window, SyntheticButton::Left, false);
    SyntheticMouseButton(window, SyntheticButton::Right, false);
    SyntheticMouseButton(window, SyntheticButton::Middle, false);
    PumpAndTake();
}

TEST_F(InputTest, EveryMouseMoveIsPrecededBySetCursor)
{
    SyntheticMouseMove(window, 1, 1);
    std::vector<RecordedMessage> messages = PumpAndTake({WM_SETCURSOR, WM_MOUSEMOVE});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_SETCURSOR);
    // The low word of lParam is the hit-test code; HTCLIENT says the pointer is over the client
    // area.
    EXPECT_EQ(LowWord(uintptr_t(messages[0].lParam)), HTCLIENT);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    // This needs a window of its own, since the fixture's class does not ask for double clicks.
    // TearDown does not know it, so the test destroys it.
    HWND clicking = CreateRecordingWindow(100, 100, CS_DBLCLKS);
    SyntheticMouseMove(clicking, 5, 5);
    SyntheticMouseButton(clicking, SyntheticButton::Left, true, 1);
    SyntheticMouseButton(clicking, SyntheticButton::Left, false, 1);
    SyntheticMouseButton(clicking, SyntheticButton::Left, true, 2);
    SyntheticMouseButton(clicking, SyntheticButton::Left, false, 2);
    std::vector<UINT> kinds;
    for (const RecordedMessage& recorded : PumpAndTake({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})) {
        kinds.push_back(recorded.message);
    }
    // The double click takes the place of the second WM_LBUTTONDOWN and does not follow it; its
    // release is an ordinary WM_LBUTTONUP.
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    DestroyWindow(clicking);
}

TEST_F(InputTest, WheelDeltaIsInUnitsOf120)
{
    for (float notches : {1.0f, -1.0f, -2.0f, 0.5f}) {
        SyntheticWheel(window, notches);
    }
    std::vector<int> deltas;
    for (const RecordedMessage& recorded : PumpAndTake({WM_MOUSEWHEEL})) {
        // The delta is the signed high word of wParam; read as unsigned, -120 would come out as
        // 65416.
        deltas.push_back(GetWheelDeltaWParam(recorded.wParam));
    }
    // Each call makes one message whatever its size: -2 notches give a single -240, and half a
    // notch gives 60.
    EXPECT_EQ(deltas, (std::vector<int>{120, -120, -240, 60}));
}

} // namespace
