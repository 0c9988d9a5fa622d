/*
 * Answers the menu's action names by comparing them one after another and reading the matching
 * key, button or pointer value. GetValue polls the mouse once up front and answers from those
 * locals, so nothing is remembered between calls. A name that matches none of them ends in
 * UNKNOWN_VALUE.
 */
#include "game/InputMapperGameWW2Menu.h"

#include "engine/KeyboardInput.h"
#include "engine/MouseInput.h"
#include "platform/os/VirtualKeys.h"

#include <cstring>

bool InputMapperGameWW2Menu::StartMapping(const char*)
{
    return false;
}

bool InputMapperGameWW2Menu::StopMapping(const char*)
{
    return false;
}

float InputMapperGameWW2Menu::GetValue(const char* name)
{
    const KeyboardInput* keyboard = KeyboardInput::Instance();
    const MouseInput* mouse = MouseInput::Instance();
    int x, y, held, pressed;
    mouse->GetPosition(x, y);
    mouse->GetButtons(held);
    mouse->GetButtonEvents(pressed);
    if (strcmp(name, "menu up") == 0)
        return keyboard->WasPressed(VK_UP) ? 1.0f : 0.0f;
    if (strcmp(name, "menu down") == 0)
        return keyboard->WasPressed(VK_DOWN) ? 1.0f : 0.0f;
    if (strcmp(name, "menu select") == 0)
        return keyboard->WasPressed(VK_SPACE) || keyboard->WasPressed(VK_RETURN) || (pressed & MouseInput::BUTTON_LEFT)
                   ? 1.0f
                   : 0.0f;
    if (strcmp(name, "menu mouse x") == 0)
        return float(x);
    if (strcmp(name, "menu mouse y") == 0)
        return float(y);
    // Dragging reads the held buttons, while select reads the press events, so a drag lasts until
    // the button is released.
    if (strcmp(name, "menu drag") == 0)
        return held & MouseInput::BUTTON_LEFT ? 1.0f : 0.0f;
    if (strcmp(name, "cheat quickstart") == 0)
        return keyboard->WasTyped("tuvix") ? 1.0f : 0.0f;
    return UNKNOWN_VALUE;
}
