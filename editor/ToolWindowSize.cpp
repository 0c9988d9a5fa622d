/*
 * Computes how much a window's size changed and applies such changes to controls, GrowBy altering
 * just the size and MoveBy just the place.
 */
#include "editor/ToolWindowSize.h"

#include "platform/app/Wnd.h"

POINT TakeSizeChange(int width, int height, int& lastWidth, int& lastHeight)
{
    if (height < 50)
        height = 100;
    // After a height of 300, a height of 30 gives -200.
    POINT change{width - lastWidth, height - lastHeight};
    lastWidth = width;
    lastHeight = height;
    return change;
}

void GrowBy(CWnd* control, int dx, int dy)
{
    RECT rect = control->GetWindowRect();
    control->SetWindowPos(0, 0, rect.right - rect.left + dx, rect.bottom - rect.top + dy, WND_NOMOVE | WND_NOZORDER);
}

void MoveBy(CWnd* control, int dx, int dy)
{
    RECT rect = control->GetWindowRect();
    control->SetWindowPos(rect.left + dx, rect.top + dy, 0, 0, WND_NOSIZE | WND_NOZORDER);
}
