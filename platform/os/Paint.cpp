/*
 * Keeps track of which windows need painting and fills rectangles with a stock colour.
 * Invalidation only sets flags on the window record; the message queue turns the paint flag into
 * WM_PAINT, and BeginPaint clears both flags and sends the erase message. Fills convert client
 * coordinates to those of the top-level SDL window, then go through OpenGL or the window surface
 * and are presented at once.
 */
#include "platform/os/Paint.h"

#include "platform/os/Messages.h"
#include "platform/os/OsWindow.h"
#include "platform/os/SdlWindow.h"

#include <SDL.h>

#include <algorithm>

namespace
{

struct BrushColor {
    float level;
    Uint8 byte;
};

BrushColor ColorOf(StockBrush brush)
{
    return brush == StockBrush::White ? BrushColor{1.0f, 255} : BrushColor{0.0f, 0};
}

// GL windows are filled with a cleared scissor box on whatever context the graphics layer made current.
bool FillGl(SDL_Window* sdl, const RECT& area, BrushColor color)
{
    // Clearing acts on the current context, so a fill for a window that is not current has to fail
    // here or it would paint another one.
    if (SDL_GL_GetCurrentWindow() != sdl || !SDL_GL_GetCurrentContext()) {
        return false;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    using Scissor = void (*)(int, int, int, int);
    using Toggle = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    auto scissor = reinterpret_cast<Scissor>(SDL_GL_GetProcAddress("glScissor"));
    auto enable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glEnable"));
    auto disable = reinterpret_cast<Toggle>(SDL_GL_GetProcAddress("glDisable"));
    if (!clearColor || !clear || !scissor || !enable || !disable) {
        return false;
    }
    constexpr unsigned scissorTest = 0x0C11;
    constexpr unsigned colorBufferBit = 0x4000;
    int drawableHeight = 0;
    int unused = 0;
    SDL_GL_GetDrawableSize(sdl, &unused, &drawableHeight);
    enable(scissorTest);
    // OpenGL counts rows from the bottom: with a drawable 480 high, an area from 100 to 150 starts
    // at 480 - 150 = 330.
    scissor(area.left, drawableHeight - area.bottom, area.right - area.left, area.bottom - area.top);
    clearColor(color.level, color.level, color.level, 1.0f);
    clear(colorBufferBit);
    disable(scissorTest);
    RunPresentHook(sdl);
    SDL_GL_SwapWindow(sdl);
    return true;
}

bool FillSurface(SDL_Window* sdl, const RECT& area, BrushColor color)
{
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (!surface) {
        return false;
    }
    SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, color.byte, color.byte, color.byte));
    return SDL_UpdateWindowSurface(sdl) == 0;
}

} // namespace

bool InvalidateRect(HWND window, const RECT*, bool erase)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    window->paintPending = true;
    // An erase asked for earlier survives a later invalidation that asks for none.
    window->erasePending = window->erasePending || erase;
    return true;
}

bool ValidateRect(HWND window, const RECT*)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    window->paintPending = false;
    window->erasePending = false;
    return true;
}

bool BeginPaint(HWND window, PAINTSTRUCT& paint)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    paint.paintRect = RECT{0, 0, window->width, window->height};
    paint.erase = false;
    // A nested call gets the rectangle but neither clears the flags nor erases again.
    if (window->paintDepth++ > 0) {
        return true;
    }
    // Cleared before the erase message goes out, so an invalidation made while it is handled still
    // leads to another paint.
    window->paintPending = false;
    if (window->erasePending) {
        window->erasePending = false;
        paint.erase = SendMessage(window, WM_ERASEBKGND, 0, 0) == 0;
    }
    return true;
}

bool EndPaint(HWND window, const PAINTSTRUCT&)
{
    if (!IsLiveWindow(window) || window->paintDepth == 0) {
        return false;
    }
    --window->paintDepth;
    return true;
}

bool FillRect(HWND window, const RECT& rect, StockBrush brush)
{
    if (!IsLiveWindow(window) || brush == StockBrush::None) {
        return false;
    }
    SDL_Window* sdl = TopLevelOf(window)->sdl;
    if (!sdl) {
        return true; // nothing shows this window
    }
    POINT origin{0, 0};
    // A child at (10, 20) in its frame moves a corner at (5, 5) to (15, 25); the top-level
    // window's own position is left out, being in screen coordinates.
    for (HWND w = window; w->parent; w = w->parent) {
        origin.x += w->x;
        origin.y += w->y;
    }
    HWND top = TopLevelOf(window);
    POINT topLeft = SdlFromClient(top, origin.x + rect.left, origin.y + rect.top);
    POINT bottomRight = SdlFromClient(top, origin.x + rect.right, origin.y + rect.bottom);
    RECT area{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    if (top->hasGl) {
        return FillGl(sdl, area, ColorOf(brush));
    }
    return FillSurface(sdl, area, ColorOf(brush));
}
