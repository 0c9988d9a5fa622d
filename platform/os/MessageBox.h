#pragma once

#include <functional>

// Shows a modal box with the text and an OK button and returns when it is closed. Headless (the offscreen or
// dummy video driver, or no display at all), or without the helper program beside the executable, it writes the
// caption and the text to standard error and returns at once. A close signal or a window's close ends an open
// box (the text then goes to standard error as well; the window's close stays queued), and no box opens while
// either waits; the box's helper process never outlives the program.
void ShowMessageBox(const char* caption, const char* text);

// Test seam: while a hook is set, boxes go to it instead of the screen. An empty hook restores the screen.
using MessageBoxHook = std::function<void(const char* caption, const char* text)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Test seam: the helper program that shows a box on a display, in place of the one beside the executable; null
// restores that one.
void SetMessageBoxHelper(const char* path);
