/*
 * Raw values wait between updates; Update shifts the current values to previous, then copies the
 * raw ones in, so all getters agree within a frame.
 */
#include "engine/MouseInput.h"

#include "platform/os/Cursor.h"

void MouseInput::Set(int newX, int newY, int newButtons)
{
    if (newX != -1)
        rawX = newX;
    if (newY != -1)
        rawY = newY;
    if (newButtons != -1)
        rawButtons = newButtons;
}

void MouseInput::SetWheel(int steps)
{
    rawWheel = steps;
}

void MouseInput::Update(float /*dt*/)
{
    bool firstUpdate = previousX == -1;
    previousX = x;
    previousY = y;
    previousButtons = buttons;
    x = rawX;
    y = rawY;
    buttons = rawButtons;
    // An ignored button leaves the mask at the first update that finds it up; its next press
    // counts again.
    ignoredButtons &= buttons;
    wheel = rawWheel;
    // Cleared once taken, so a wheel message counts in one update only.
    rawWheel = 0;
    deltaX = firstUpdate ? 0 : x - previousX;
    deltaY = firstUpdate ? 0 : y - previousY;
}

void MouseInput::IgnoreHeldButtons()
{
    ignoredButtons = buttons;
}

void MouseInput::Capture(bool flag)
{
    captured = flag;
    ShowCursor(!flag);
    SetCursorSteering(flag);
}

void MouseInput::ResetPosition(int newX, int newY)
{
    // Without the raw value the next update would jump back; without the current one the jump
    // would count as movement.
    rawX = x = previousX = newX;
    rawY = y = previousY = newY;
}

void MouseInput::GetPosition(int& outX, int& outY) const
{
    outX = x;
    outY = y;
}

void MouseInput::GetDelta(int& dx, int& dy) const
{
    dx = deltaX;
    dy = deltaY;
}

void MouseInput::GetButtons(int& flags) const
{
    flags = buttons & ~ignoredButtons;
}

void MouseInput::GetButtonEvents(int& flags) const
{
    flags = buttons & ~previousButtons & ~ignoredButtons;
}
