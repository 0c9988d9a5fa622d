#pragma once

#include "platform/os/Messages.h"
#include "platform/os/WindowTypes.h"

#include <vector>

// A window whose procedure records every message it gets, for the window-system tests.
struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<RecordedMessage>& Recorded();
// A shown top-level window of the given client size; the messages of its creation are not kept.
HWND CreateRecordingWindow(int width = 320, int height = 240, unsigned classStyle = 0);
// Dispatches what is waiting (paints included) and returns what the procedures got meanwhile.
std::vector<RecordedMessage> PumpAndTake();
// The same, keeping only the given kinds of message.
std::vector<RecordedMessage> PumpAndTake(std::initializer_list<UINT> kinds);
