/*
 * Answers named input values from the mouse and keyboard singletons, and captures or releases the
 * mouse on request. GetValue compares the name with a table of mouse channels, then tries the two
 * key prefixes, and ends with UNKNOWN_VALUE, which tells InputController that this mapper has no
 * answer. Nothing is stored here, so each call reads the devices' present state.
 */
#include "engine/InputMapperDefault.h"

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"

#include <cstdio>
#include <cstring>

namespace
{

bool IsMouse(const char* device)
{
    return strcmp(device, "mouse") == 0;
}

bool StartsWith(const char* name, const char* prefix)
{
    return strncmp(name, prefix, strlen(prefix)) == 0;
}

} // namespace

bool InputMapperDefault::StartMapping(const char* device)
{
    // Refusing lets InputController go on to the next mapper.
    if (!IsMouse(device))
        return false;
    MouseInput::Instance()->Capture(true);
    return true;
}

bool InputMapperDefault::StopMapping(const char* device)
{
    if (!IsMouse(device))
        return false;
    MouseInput::Instance()->Capture(false);
    return true;
}

float InputMapperDefault::GetValue(const char* name)
{
    const MouseInput* mouse = MouseInput::Instance();
    int x, y, deltaX, deltaY, buttons, events;
    mouse->GetPosition(x, y);
    mouse->GetDelta(deltaX, deltaY);
    mouse->GetButtons(buttons);
    mouse->GetButtonEvents(events);

    struct Channel {
        const char* name;
        int value;
    };
    // The middle and right buttons answer with their flag values, not 1.
    const Channel channels[] = {
        {"mouse pos x", x},
        {"mouse pos y", y},
        {"mouse delta x", deltaX},
        {"mouse delta y", deltaY},
        {"mouse button l", buttons & MouseInput::BUTTON_LEFT},
        {"mouse button m", buttons & MouseInput::BUTTON_MIDDLE},
        {"mouse button r", buttons & MouseInput::BUTTON_RIGHT},
        {"mouse buttons", buttons},
        {"mouse event l", events & MouseInput::BUTTON_LEFT},
        {"mouse event m", events & MouseInput::BUTTON_MIDDLE},
        {"mouse event r", events & MouseInput::BUTTON_RIGHT},
        {"mouse events", events},
    };
    // The name must match in full: "mouse button" fits no channel and comes out as UNKNOWN_VALUE.
    for (const Channel& channel : channels) {
        if (strcmp(name, channel.name) == 0)
            return static_cast<float>(channel.value);
    }

    const KeyboardInput* keyboard = KeyboardInput::Instance();
    int code = 0;
    // The prefix alone claims the name, so "key event" without a number answers 0, not
    // UNKNOWN_VALUE. "key event 65" asks WasPressed for code 65 and gives 1 in the frame that key
    // went down.
    if (StartsWith(name, "key event"))
        return sscanf(name, "key event %d", &code) == 1 && keyboard->WasPressed(code) ? 1.0f : 0.0f;
    if (StartsWith(name, "key pressed"))
        return sscanf(name, "key pressed %d", &code) == 1 && keyboard->IsDown(code) ? 1.0f : 0.0f;
    return UNKNOWN_VALUE;
}
