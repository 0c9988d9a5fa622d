#pragma once

#include "platform/os/WindowTypes.h"

// Test seam: input that goes the same way as the devices' own, through the event translation of the
// window system. Positions are client coordinates of the window. Keys are named as on the keyboard:
// "A", "7", "Left", "F10", "Return", "Escape", "Space", "Left Shift", "Left Ctrl", "Left Alt", "Keypad 5".

enum class SyntheticButton { Left, Middle, Right };

// False for a key name that no key has.
bool SyntheticKeyDown(HWND window, const char* keyName);
// One auto-repeat of a held key.
bool SyntheticKeyRepeat(HWND window, const char* keyName);
bool SyntheticKeyUp(HWND window, const char* keyName);
// Typed text (UTF-8), as the keyboard's text input delivers it: one WM_CHAR per character.
void SyntheticText(HWND window, const char* text);
void SyntheticMouseMove(HWND window, int x, int y);
void SyntheticMouseButton(HWND window, SyntheticButton button, bool down, int clicks = 1);
// Notches forward (positive) or back; fractions stand for a high-resolution wheel.
void SyntheticWheel(HWND window, float notches);
// The window manager's close button.
void SyntheticCloseRequest(HWND window);
void SyntheticFocus(HWND window, bool gained);
