#pragma once

#include "platform/os/WindowTypes.h"

class CWnd;

// The resizing of the messages and watches windows: a height below 50 counts as 100; the change since the
// last size is returned and the new size stored.
POINT TakeSizeChange(int width, int height, int& lastWidth, int& lastHeight);
void GrowBy(CWnd* control, int dx, int dy);
void MoveBy(CWnd* control, int dx, int dy);
