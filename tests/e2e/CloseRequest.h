#pragma once

// What a window manager's close button sends: the X window (on $DISPLAY) is asked to close. False when the
// display cannot be opened.
bool SendCloseRequest(unsigned long window);
