#pragma once

#include "platform/os/WindowTypes.h"

#include <functional>

// Runs just before a top-level window's picture is presented, with the window's GL context current, so that
// an overlay is drawn over every picture: frames, fills and the loading bar alike.
using PresentHook = std::function<void(HWND topLevel)>;
// An empty hook removes it.
void SetPresentHook(PresentHook hook);
