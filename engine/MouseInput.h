#pragma once

#include "engine/Singleton.h"

// The mouse as the game sees it: the window procedure records the last message's position, buttons and
// wheel, and each update turns them into the frame's position, movement, buttons and wheel.
class MouseInput : public Singleton<MouseInput>
{
public:
    // Button flags of the mouse messages.
    static constexpr int BUTTON_LEFT = 1;
    static constexpr int BUTTON_RIGHT = 2;
    static constexpr int BUTTON_MIDDLE = 16;

    // Fed by the window procedure: each argument other than -1 replaces the recorded value.
    void Set(int x, int y, int buttons);
    // Whole wheel notches of the last wheel message; each message replaces the one before.
    void SetWheel(int steps);
    void Update(float dt);
    // The buttons down now count as up until they have been released: the click that chose in the menu does
    // not fire in the play that follows.
    void IgnoreHeldButtons();
    // The cursor is hidden while captured and shown again when released.
    void Capture(bool flag);
    // Makes the point the recorded, current and previous position: the frame step re-centres a captured cursor.
    void ResetPosition(int x, int y);

    void GetPosition(int& x, int& y) const;
    // Movement between the last two updates; none at the first update.
    void GetDelta(int& dx, int& dy) const;
    void GetButtons(int& flags) const;
    // The buttons that went down at the last update.
    void GetButtonEvents(int& flags) const;
    // Wheel notches of the last update.
    int GetWheel() const { return wheel; }
    bool IsCaptured() const { return captured; }

private:
    int rawButtons = 0;
    int rawX = 0;
    int rawY = 0;
    int rawWheel = 0;
    // -1: no update yet.
    int previousX = -1;
    int previousY = -1;
    int x = 0;
    int y = 0;
    int deltaX = 0;
    int deltaY = 0;
    int previousButtons = 0;
    int buttons = 0;
    int ignoredButtons = 0;
    int wheel = 0;
    bool captured = false;
};
