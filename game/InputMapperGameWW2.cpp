/*
 * Turns an action name into a number by finding its row in one table and reading the keyboard or
 * mouse as that row says. GetValue finds the row, applies the start-screen gate and passes the row
 * to Value, which switches on the kind. Bound actions go on to CodeValue, which sorts a code into
 * button, wheel or key. Input is polled from the two device singletons at each call, and the
 * object itself keeps only the start-screen switch.
 */
#include "game/InputMapperGameWW2.h"

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "engine/WW2Parameters.h"

#include <cstring>

namespace
{

// Each value is a row of keyBindings, so the order here has to match that table; an entry inserted
// in the middle would shift the later actions to other bindings.
enum Binding {
    MOVE_FORWARD = 0,
    MOVE_BACKWARD,
    STRAFE_RIGHT,
    STRAFE_LEFT,
    JUMP,
    FIRE,
    RUN,
    PREV_WEAPON,
    NEXT_WEAPON,
    SNIPER_MODE,
    SNIPER_ZOOM_IN,
    SNIPER_ZOOM_OUT,
    RELOAD,
};

// HELD and PRESS read a binding pair, KEY a fixed key code and TYPED a word; the other kinds
// ignore both fields. One binding can serve two kinds: "fire" is PRESS and "autofire" is HELD on
// the same FIRE row.
enum Kind { HELD, PRESS, LOOK_X, LOOK_Y, ZERO, KEY, MENU_MOUSE_X, MENU_MOUSE_Y, MENU_SELECT, TYPED };

// Mouse codes are negative, which keeps them apart from key codes such as 32 and 13 in the same
// int.
constexpr int LEFT_BUTTON_CODE = -1;
constexpr int RIGHT_BUTTON_CODE = -2;
constexpr int WHEEL_UP_CODE = -3;
constexpr int WHEEL_DOWN_CODE = -4;
constexpr int KEY_SPACE = 32;
constexpr int KEY_RETURN = 13; // also the keypad's Enter
// The space bar's action, the one the start screen answers.
const char* const START_SCREEN_ACTION = "cancel cutscene";

// One row of the action table: the binding pair, the fixed key, or the cheat word the kind reads.
struct Action {
    const char* name;
    Kind kind;
    int value;
    const char* word;
};

// In the order the names are compared.
const Action ACTIONS[] = {
    {"look x", LOOK_X, 0, nullptr},
    {"look y", LOOK_Y, 0, nullptr},
    {"move forward", HELD, MOVE_FORWARD, nullptr},
    {"move backward", HELD, MOVE_BACKWARD, nullptr},
    {"strafe right", HELD, STRAFE_RIGHT, nullptr},
    {"strafe left", HELD, STRAFE_LEFT, nullptr},
    {"jump", PRESS, JUMP, nullptr},
    {"car accelerate", HELD, MOVE_FORWARD, nullptr},
    {"car brake", HELD, MOVE_BACKWARD, nullptr},
    {"car right", HELD, STRAFE_RIGHT, nullptr},
    {"car left", HELD, STRAFE_LEFT, nullptr},
    {"fire", PRESS, FIRE, nullptr},
    {"autofire", HELD, FIRE, nullptr},
    {"run", HELD, RUN, nullptr},
    {"reload", PRESS, RELOAD, nullptr},
    {"toggle sniper mode", PRESS, SNIPER_MODE, nullptr},
    {"next weapon", PRESS, NEXT_WEAPON, nullptr},
    {"prev weapon", PRESS, PREV_WEAPON, nullptr},
    {"sniper zoom in", HELD, SNIPER_ZOOM_IN, nullptr},
    {"sniper zoom out", HELD, SNIPER_ZOOM_OUT, nullptr},
    {"open browser", ZERO, 0, nullptr},
    {"open messages", ZERO, 0, nullptr},
    {"open watches", ZERO, 0, nullptr},
    {"change camera", ZERO, 0, nullptr},
    {"quicksave", KEY, 118, nullptr},
    {"quickload", KEY, 119, nullptr},
    {"change weapon 1", KEY, 49, nullptr},
    {"change weapon 2", KEY, 50, nullptr},
    {"change weapon 3", KEY, 51, nullptr},
    {"change weapon 4", KEY, 52, nullptr},
    {"change weapon 5", KEY, 53, nullptr},
    {"esc", KEY, 27, nullptr},
    {"menu mouse x", MENU_MOUSE_X, 0, nullptr},
    {"menu mouse y", MENU_MOUSE_Y, 0, nullptr},
    {"menu select", MENU_SELECT, 0, nullptr},
    {"quit", KEY, 89, nullptr},
    {"dont quit", KEY, 78, nullptr},
    {"cancel cutscene", KEY, KEY_SPACE, nullptr},
    {"cheat mission completed", TYPED, 0, "plumbet"},
    {"cheat life", TYPED, 0, "gudwelk"},
    {"cheat ammo", TYPED, 0, "brindlope"},
    {"cheat wobblefink", TYPED, 0, "wobblefink"},
};

float ButtonValue(int flags, int button, float value)
{
    return (flags & button) ? value : 0.0f;
}

// A wheel turned the other way gives 0, so up and down can drive different actions: a reading of
// -2 is 0 for the up code and -2 for the down code.
float WheelValue(int code)
{
    int wheel = MouseInput::Instance()->GetWheel();
    if (code == WHEEL_UP_CODE)
        return wheel > 0 ? float(wheel) : 0.0f;
    return wheel < 0 ? float(wheel) : 0.0f;
}

// Keys and buttons count while held, or with pressedOnly in the frame they went down; the wheel either way.
float CodeValue(int code, bool pressedOnly)
{
    MouseInput* mouse = MouseInput::Instance();
    int buttons = 0;
    switch (code) {
    case LEFT_BUTTON_CODE:
    case RIGHT_BUTTON_CODE:
        if (pressedOnly)
            mouse->GetButtonEvents(buttons);
        else
            mouse->GetButtons(buttons);
        return code == LEFT_BUTTON_CODE ? ButtonValue(buttons, MouseInput::BUTTON_LEFT, 1.0f)
                                        : ButtonValue(buttons, MouseInput::BUTTON_RIGHT, 2.0f);
    case WHEEL_UP_CODE:
    case WHEEL_DOWN_CODE:
        return WheelValue(code);
    // A code without a case above goes to the keyboard as a key code.
    default:
        KeyboardInput* keyboard = KeyboardInput::Instance();
        return (pressedOnly ? keyboard->WasPressed(code) : keyboard->IsDown(code)) ? 1.0f : 0.0f;
    }
}

float Value(const Action& action)
{
    // Only the bound kinds may index keyBindings; for KEY the value is a key code such as 118, not
    // a row.
    const int* pair = action.kind == HELD || action.kind == PRESS ? keyBindings[action.value] : nullptr;
    int x = 0;
    int y = 0;
    switch (action.kind) {
    case HELD:
        // The sum is not clamped: with the left and right buttons as the pair, both down give 1 +
        // 2 = 3.
        return CodeValue(pair[1], false) + CodeValue(pair[0], false);
    case PRESS:
        return CodeValue(pair[1], false) + CodeValue(pair[0], true);
    case LOOK_X:
    case LOOK_Y:
        MouseInput::Instance()->GetDelta(x, y);
        return float(action.kind == LOOK_X ? x : y);
    case ZERO:
        return 0.0f;
    case KEY:
        return KeyboardInput::Instance()->WasPressed(action.value) ? 1.0f : 0.0f;
    case MENU_MOUSE_X:
    case MENU_MOUSE_Y:
        MouseInput::Instance()->GetPosition(x, y);
        return float(action.kind == MENU_MOUSE_X ? x : y);
    case MENU_SELECT:
        // Several sources can go down in the same frame; the comparison folds a sum of 2 or 3 back
        // to 1.
        return CodeValue(KEY_SPACE, true) + CodeValue(KEY_RETURN, true) + CodeValue(LEFT_BUTTON_CODE, true) > 0.0f
                   ? 1.0f
                   : 0.0f;
    case TYPED:
        return KeyboardInput::Instance()->WasTyped(action.word) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

} // namespace

float InputMapperGameWW2::CodeHeld(int code)
{
    return CodeValue(code, false);
}

float InputMapperGameWW2::CodePressed(int code)
{
    return CodeValue(code, true);
}

void InputMapperGameWW2::ForgetTypedWord()
{
    KeyboardInput* keyboard = KeyboardInput::Instance();
    // Keys are forgotten only after a full match, so a word still being typed is left alone.
    for (const Action& action : ACTIONS)
        if (action.kind == TYPED && keyboard->WasTyped(action.word))
            keyboard->ForgetTyped();
}

float InputMapperGameWW2::GetValue(const char* name)
{
    for (const Action& action : ACTIONS) {
        if (strcmp(action.name, name) != 0)
            continue;
        // The gate comes after the name match, so an unknown name still gets UNKNOWN_VALUE while
        // the start screen shows.
        if (startScreen && strcmp(name, START_SCREEN_ACTION) != 0)
            return 0.0f;
        return Value(action);
    }
    return UNKNOWN_VALUE;
}
