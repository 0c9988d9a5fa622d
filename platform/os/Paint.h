#pragma once

#include "platform/os/Window.h"

// Painting: invalidating makes one WM_PAINT pending, handed out once no other message is queued.

struct PAINTSTRUCT {
    RECT paintRect;
    bool erase = false;
};

// Repeated invalidations before the paint is handed out give a single WM_PAINT.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
// Takes back a pending paint: the window counts as drawn.
bool ValidateRect(HWND window, const RECT* rect);

// Begin and end may nest; only the outermost pair validates. WM_ERASEBKGND is sent first when the
// invalidation asked for erasing.
bool BeginPaint(HWND window, PAINTSTRUCT& paint);
bool EndPaint(HWND window, const PAINTSTRUCT& paint);
// Fills a rectangle of the client area with a stock brush.
bool FillRect(HWND window, const RECT& rect, StockBrush brush);
