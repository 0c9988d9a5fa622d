#pragma once

#include <functional>

// A nested message loop for modal windows: it dispatches messages and paints the frame, overlay included,
// but runs no idle call, so the game stands still. It ends when done answers true, the program quits or a close
// of the program waits: the close is handled only once every nested loop has returned, so that nothing their
// callers use goes while they wait. A loop begun while a close waits returns at once.
void RunModalLoop(const std::function<bool()>& done);
bool IsInModalLoop();

// Test seam: the next modal loop hands its waiting to the driver, which feeds input and runs the loop's
// passes itself until the window ends. A window the driver leaves open is abandoned, as if cancelled.
void DriveNextModalLoop(std::function<void()> driver);
// One pass of the running modal loop: the waiting messages, then a paint; false once the program quit or a
// close waits.
bool RunModalPass();
