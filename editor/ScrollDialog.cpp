/*
 * Scrolls a dialog by moving its child controls and counting how far they have gone. Positions and
 * ranges are in steps, not pixels, and are turned into pixels just for ScrollWindow.
 * UpdateScrollBars derives the ranges from the content and client sizes, and the scroll handlers
 * clamp each request to them before ScrollBy moves the children. Position and children must change
 * together, since ScrollToOrigin relies on the position to undo the shift.
 */
#include "editor/ScrollDialog.h"

#include <algorithm>

namespace
{

constexpr int HORIZONTAL_UNIT = 8;
constexpr int VERTICAL_UNIT = 4;

} // namespace

bool CScrollDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    verticalPosition = 0;
    horizontalPosition = 0;
    // The content starts as large as the client area, so there is nothing to scroll until
    // SetContentRect gives a larger one.
    contentRect = GetClientRect();
    initialised = true;
    return true;
}

void CScrollDialog::OnSize(int, int)
{
    // Before OnInitDialog the content rectangle has no value to compute ranges from.
    if (!initialised)
        return;
    ScrollToOrigin();
    UpdateScrollBars();
}

void CScrollDialog::ScrollToOrigin()
{
    // The positive offset undoes the negative ones of ScrollBy, so it must be computed before the
    // positions are zeroed.
    ScrollWindow(horizontalPosition * HORIZONTAL_UNIT, verticalPosition * VERTICAL_UNIT);
    horizontalPosition = 0;
    verticalPosition = 0;
    SetScrollPos(SB_HORZ, 0);
    SetScrollPos(SB_VERT, 0);
}

void CScrollDialog::UpdateScrollBars()
{
    RECT client = GetClientRect();
    // Content 500 wide in a client area 420 wide gives 80 / 8 = 10 steps. The excess is negative
    // when the content is smaller, hence the clamped maximum kept beside it.
    horizontalExcess = ((contentRect.right - contentRect.left) - client.right) / HORIZONTAL_UNIT;
    verticalExcess = ((contentRect.bottom - contentRect.top) - client.bottom) / VERTICAL_UNIT;
    verticalMaximum = std::max(0, verticalExcess);
    horizontalMaximum = std::max(0, horizontalExcess);
    // A position past its new range is brought back with the children, so the view stays where it shows.
    ScrollBy(std::min(0, horizontalMaximum - horizontalPosition), std::min(0, verticalMaximum - verticalPosition));
    SetScrollRange(SB_HORZ, 0, horizontalMaximum);
    SetScrollPos(SB_HORZ, horizontalPosition);
    SetScrollRange(SB_VERT, 0, verticalMaximum);
    SetScrollPos(SB_VERT, verticalPosition);
}

void CScrollDialog::ScrollBy(int horizontalStep, int verticalStep)
{
    horizontalPosition += horizontalStep;
    verticalPosition += verticalStep;
    // Children move against the scroll direction: 2 steps right shift them 16 pixels left.
    if (horizontalStep != 0 || verticalStep != 0)
        ScrollWindow(-horizontalStep * HORIZONTAL_UNIT, -verticalStep * VERTICAL_UNIT);
}

void CScrollDialog::OnHScroll(int code, int thumbPosition)
{
    int step = 0;
    switch (code) {
    case SB_LINELEFT:
        step = -1;
        break;
    case SB_LINERIGHT:
        step = 1;
        break;
    case SB_PAGELEFT:
        step = -8;
        break;
    case SB_PAGERIGHT:
        step = 8;
        break;
    case SB_THUMBTRACK:
        // The thumb gives an absolute position, which becomes a step from the current one.
        step = thumbPosition - horizontalPosition;
        break;
    case SB_LEFT:
        step = -horizontalPosition;
        break;
    case SB_RIGHT:
        step = horizontalMaximum - horizontalPosition;
        break;
    default:
        break;
    }
    // A page right from position 6 with maximum 10 is cut from 8 to 4.
    step = std::clamp(step, -horizontalPosition, horizontalMaximum - horizontalPosition);
    if (step == 0)
        return;
    ScrollBy(step, 0);
    SetScrollPos(SB_HORZ, horizontalPosition);
}

void CScrollDialog::OnVScroll(int code, int thumbPosition)
{
    int step = 0;
    switch (code) {
    case SB_LINEUP:
        step = -1;
        break;
    case SB_LINEDOWN:
        step = 1;
        break;
    case SB_PAGEUP:
        // A vertical page is the whole excess, at least one step, so with the clamp below it
        // reaches the end of the range.
        step = -verticalExcess <= -1 ? -verticalExcess : -1;
        break;
    case SB_PAGEDOWN:
        step = verticalExcess >= 1 ? verticalExcess : 1;
        break;
    case SB_THUMBTRACK:
        step = thumbPosition - verticalPosition;
        break;
    case SB_TOP:
        step = -verticalPosition;
        break;
    case SB_BOTTOM:
        step = verticalMaximum - verticalPosition;
        break;
    default:
        break;
    }
    step = std::clamp(step, -verticalPosition, verticalMaximum - verticalPosition);
    if (step == 0)
        return;
    ScrollBy(0, step);
    SetScrollPos(SB_VERT, verticalPosition);
}
