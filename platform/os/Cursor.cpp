/*
 * Keeps the show counter and a cursor position that is either the desktop's or the program's own.
 * SetCursorPos picks the mode on each call: a warp that succeeds returns to the real cursor, a
 * refused one stores the target as the virtual position. SDL's relative mode depends on both the
 * counter and that mode, so ApplyRelativeMode follows each change of either.
 */
#include "platform/os/Cursor.h"

#include "platform/os/OsWindow.h"

#include <SDL.h>

namespace
{

int showCounter = 0;
// Where warping is refused the cursor position is our own, moved by relative motion.
bool virtualCursor = false;
POINT virtualPosition;
bool steering = false;

// The top-level window under which screen coordinates are mapped to SDL's.
HWND ScreenWindow()
{
    HWND focus = GetFocus();
    if (focus && TopLevelOf(focus)->sdl) {
        return TopLevelOf(focus);
    }
    for (HWND window : AllWindows()) {
        if (!window->parent && window->sdl) {
            return window;
        }
    }
    return nullptr;
}

void ApplyRelativeMode()
{
    if (StartWindowSystem()) {
        SDL_SetRelativeMouseMode(virtualCursor && showCounter < 0 ? SDL_TRUE : SDL_FALSE);
    }
}

bool WarpTo(HWND window, POINT screen)
{
    // Goes from screen to client to SDL window coordinates, then adds the window's position for
    // SDL's desktop coordinates. GetCursorPos takes the same path backwards.
    POINT client = screen;
    ScreenToClient(window, client);
    POINT inWindow = SdlFromClient(window, client.x, client.y);
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(window->sdl, &windowX, &windowY);
    return SDL_WarpMouseGlobal(windowX + inWindow.x, windowY + inWindow.y) == 0;
}

} // namespace

void MoveVirtualCursor(int dx, int dy)
{
    // Added in either mode; SetCursorPos overwrites the sum when the virtual mode begins.
    virtualPosition.x += dx;
    virtualPosition.y += dy;
}

int ShowCursor(bool show)
{
    // Calls nest: two hides from 0 give -2, and the cursor returns only after two shows.
    showCounter += show ? 1 : -1;
    if (StartWindowSystem()) {
        SDL_ShowCursor(showCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    ApplyRelativeMode();
    return showCounter;
}

bool IsCursorShown()
{
    return showCounter >= 0;
}

bool SetCursorPos(int x, int y)
{
    HWND window = ScreenWindow();
    if (window && WarpTo(window, POINT{x, y})) {
        if (virtualCursor) {
            virtualCursor = false;
            ApplyRelativeMode();
        }
        return true;
    }
    if (!virtualCursor) {
        virtualCursor = true;
        ApplyRelativeMode();
    }
    virtualPosition = POINT{x, y};
    // A refused warp is still a success to the caller, as GetCursorPos now reports the position
    // asked for.
    return true;
}

bool GetCursorPos(POINT& point)
{
    HWND window = ScreenWindow();
    if (virtualCursor || !window) {
        point = virtualPosition;
        return true;
    }
    int globalX = 0;
    int globalY = 0;
    int windowX = 0;
    int windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(window->sdl, &windowX, &windowY);
    point = ClientFromSdl(window, globalX - windowX, globalY - windowY);
    ClientToScreen(window, point);
    return true;
}

void SetArrowCursor()
{
    if (!StartWindowSystem()) {
        return;
    }
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow && SDL_GetCursor() != arrow) {
        SDL_SetCursor(arrow);
    }
}

bool IsCursorVirtual()
{
    return virtualCursor;
}

void SetCursorSteering(bool on)
{
    steering = on;
}

bool IsCursorSteering()
{
    return steering;
}
