#pragma once

#include "platform/os/WindowTypes.h"

// The mouse cursor: the show counter, its screen position and its shape.
// Where the desktop refuses warping the cursor, a hidden cursor moves in relative mode and a virtual
// position stands in for the screen position.

// Returns the new counter; the cursor is hidden while it is below 0. Starts at 0.
int ShowCursor(bool show);
// Whether the counter shows the cursor.
bool IsCursorShown();
bool SetCursorPos(int x, int y);
bool GetCursorPos(POINT& point);
// The standard arrow.
void SetArrowCursor();
// Whether the position is the virtual one (warping was refused).
bool IsCursorVirtual();
// The game steers with the moves of its hidden cursor, which it keeps at the centre (a first-person look):
// its clicks are the game's wherever the cursor stands. Otherwise a hidden cursor is a pointer the game draws.
void SetCursorSteering(bool steering);
bool IsCursorSteering();
