#pragma once

#include "platform/os/WindowTypes.h"

#include <chrono>

// The message queue of the one thread. Order of retrieval: posted and input messages in arrival order,
// then WM_QUIT, then WM_PAINT of a window that is invalid. The window manager's close button and
// the close signals arrive as WM_CLOSE.

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_QUIT with the code in wParam, retrieved once the posted messages have been handled. After a window of the
// program was destroyed from outside, its code is DISPLAY_LOST_EXIT_CODE and its retrieval logs why.
void PostQuitMessage(int exitCode);

// True with a message; false when none is waiting. With remove false the message stays queued.
bool PeekMessage(MSG& message, bool remove);
// Blocks until a message or an input event is waiting.
void WaitMessage();
// Waits for a message other than a paint until the time: true when one waits, false once the time has come.
bool WaitMessageUntil(std::chrono::steady_clock::time_point deadline);
LRESULT DispatchMessage(const MSG& message);
// Takes in the waiting input and signals and tells whether a message of the kind waits for any window, without
// handling anything: for work too long to return to the loop, to see a close it should stop for.
bool IsMessageWaiting(UINT message);
