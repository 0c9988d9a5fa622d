#pragma once

#include <functional>

// A nested message loop for modal windows: it dispatches messages and paints the frame, overlay included,
// but runs no idle call, so the game stands still. It ends when done answers true or the program quits.
void RunModalLoop(const std::function<bool()>& done);
bool IsInModalLoop();
