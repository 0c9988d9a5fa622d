/*
 * Provides Win32-style windows on top of SDL. A window is made from a registered class, whose
 * procedure receives messages through SendMessage, with DefWindowProc supplying default answers.
 * Only top-level windows own an SDL window; children are records placed relative to their parent's
 * client area, and their SDL positions are worked out by walking up the parents. The list of live
 * windows decides whether a handle is still good: a window enters it before its first message and
 * leaves it just before it is freed. Classes, window list and focus are shared without locking, so
 * the calls belong on one thread.
 */
#include "platform/os/Window.h"

#include "platform/os/Messages.h"
#include "platform/os/OsWindow.h"
#include "platform/os/Paint.h"
#include "platform/os/SdlWindow.h"
#include "platform/os/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

struct ClassRecord {
    unsigned style;
    WindowProcedure procedure;
    StockBrush background;
};

// Built at first use, so a class can also be registered while other files' globals are still being
// constructed.
std::map<std::string, ClassRecord>& Classes()
{
    static std::map<std::string, ClassRecord> classes;
    return classes;
}

// Only the address counts: HWND_TOPMOST points here and SetWindowPos compares against it. It is
// never in the list of live windows.
OsWindow topmostMarker;
// Null when no window has the focus. DestroyWindow clears it, so it does not outlive its window.
HWND focusWindow = nullptr;

// The size is asked for again at each call, so a changed display mode is picked up; when the query
// fails the last known size stays. The desktop is not in AllWindows, so IsLiveWindow says no to it
// and IsWindow tests for it separately.
OsWindow& Desktop()
{
    static OsWindow desktop;
    desktop.isDesktop = true;
    SDL_DisplayMode mode;
    if (StartWindowSystem() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        desktop.width = mode.w;
        desktop.height = mode.h;
    }
    return desktop;
}

void CreateSdlWindow(HWND window, const char* title)
{
    if (!StartWindowSystem()) {
        return;
    }
    // Created hidden: ShowWindow brings it up, after WM_CREATE and the first WM_SIZE have been
    // handled.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (window->style & WS_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (window->style & WS_THICKFRAME) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    int width = std::max(window->width, 1);
    // The SDL window holds the menu strip as well as the client area: a client height of 460 under
    // a strip of 20 needs 500 - 20 = 480. Empty sizes are raised to 1 for SDL only; the record
    // keeps its 0.
    int height = std::max(window->height + window->menuHeight, 1);
    window->sdl = SDL_CreateWindow(title ? title : "", window->x, window->y, width, height, flags | SDL_WINDOW_OPENGL);
    window->hasGl = window->sdl != nullptr;
    if (!window->sdl) {
        // Video drivers without OpenGL (dummy) still get a plain window.
        window->sdl = SDL_CreateWindow(title ? title : "", window->x, window->y, width, height, flags);
    }
    if (!window->sdl) {
        std::fprintf(stderr, "window system: could not create a window (%s)\n", SDL_GetError());
    }
    NoteProgramWindow(window->sdl);
}

// Desktop full screen is the window manager's work: without one (a bare X server, a kiosk display) the
// window would keep its creation size, so it is first placed over the display's bounds by hand.
void CoverDisplay(SDL_Window* sdl)
{
    SDL_Rect bounds;
    // The display index is negative on an error; the first display is used then.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(sdl), 0), &bounds) == 0) {
        SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
        SDL_SetWindowSize(sdl, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Drops the result, so that direct sending has the same signature as queueing and ChangeFocus can
// pick either through one pointer.
void SendAndForget(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SendMessage(window, message, wParam, lParam);
}

void SendSize(HWND window)
{
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(window->width, window->height));
}

// The record is updated before WM_SIZE goes out, so a procedure that asks for its client rectangle
// sees the new size. A window that covers the desktop keeps its SDL size: only the client size
// changes, and SdlClientViewport scales it to fit.
void ApplyPlacement(HWND window, int x, int y, int width, int height)
{
    bool resized = width != window->width || height != window->height;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    if (window->sdl && !window->coversDesktop) {
        SDL_SetWindowPosition(window->sdl, x, y);
        SDL_SetWindowSize(window->sdl, std::max(width, 1), std::max(height + window->menuHeight, 1));
    }
    if (resized) {
        SendSize(window);
        if (window->classStyle & (CS_HREDRAW | CS_VREDRAW)) {
            InvalidateRect(window, nullptr, true);
        }
    }
}

} // namespace

HWND const HWND_TOPMOST = &topmostMarker;

std::vector<HWND>& AllWindows()
{
    static std::vector<HWND> windows;
    return windows;
}

// Compares the pointer without reading through it, so it can be asked about a handle whose window
// has been deleted.
bool IsLiveWindow(HWND window)
{
    auto& windows = AllWindows();
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

HWND WindowFromSdlId(uint32_t sdlWindowId)
{
    for (HWND window : AllWindows()) {
        if (window->sdl && SDL_GetWindowID(window->sdl) == sdlWindowId) {
            return window;
        }
    }
    return nullptr;
}

HWND TopLevelOf(HWND window)
{
    while (window && window->parent) {
        window = window->parent;
    }
    return window;
}

// Where the client area lies inside the SDL window, in SDL's window coordinates. An ordinary
// top-level window starts below its menu strip; one that covers the desktop is scaled and centred.
RECT SdlClientViewport(HWND window)
{
    RECT viewport{0, 0, window ? window->width : 0, window ? window->height : 0};
    if (window && window->parent) {
        // A child sits in its top-level window's client area.
        RECT top = SdlClientViewport(TopLevelOf(window));
        // Stops at the top-level window, whose own x and y are a screen position and not an offset
        // inside the SDL window.
        for (HWND w = window; w->parent; w = w->parent) {
            top.left += w->x;
            top.top += w->y;
        }
        return RECT{top.left, top.top, top.left + window->width, top.top + window->height};
    }
    if (window && !window->coversDesktop) {
        viewport.top += window->menuHeight;
        viewport.bottom += window->menuHeight;
    }
    if (!window || !window->sdl || !window->coversDesktop || window->width <= 0 || window->height <= 0) {
        return viewport;
    }
    int sdlWidth = 0;
    int sdlHeight = 0;
    SDL_GetWindowSize(window->sdl, &sdlWidth, &sdlHeight);
    // The smaller ratio keeps the proportions and leaves bars on the other axis. A 640x480 client
    // in 1920x1080 has ratios 3 and 2.25: 2.25 gives 1440x1080, with left at 240 and top at 0.
    double scale = std::min(double(sdlWidth) / window->width, double(sdlHeight) / window->height);
    int width = int(window->width * scale + 0.5);
    int height = int(window->height * scale + 0.5);
    viewport.left = (sdlWidth - width) / 2;
    viewport.top = (sdlHeight - height) / 2;
    viewport.right = viewport.left + width;
    viewport.bottom = viewport.top + height;
    return viewport;
}

POINT ClientFromSdl(HWND window, int x, int y)
{
    RECT viewport = SdlClientViewport(window);
    int width = viewport.right - viewport.left;
    int height = viewport.bottom - viewport.top;
    if (width <= 0 || height <= 0) {
        return POINT{x, y};
    }
    // Multiplies in 64 bits before dividing, so precision is kept and large positions do not
    // overflow. With a 640 wide client shown 1440 wide from 240, SDL x 960 becomes 720 * 640 /
    // 1440 = 320. Positions in the bars fall outside the client area: x 0 gives -106.
    return POINT{int((x - viewport.left) * int64_t(window->width) / width),
                 int((y - viewport.top) * int64_t(window->height) / height)};
}

// The way back from ClientFromSdl: in the same example client x 320 becomes 240 + 320 * 1440 / 640
// = 960. The window must not be null, since its size is read unchecked.
POINT SdlFromClient(HWND window, int x, int y)
{
    RECT viewport = SdlClientViewport(window);
    if (window->width <= 0 || window->height <= 0) {
        return POINT{x, y};
    }
    return POINT{viewport.left + int(x * int64_t(viewport.right - viewport.left) / window->width),
                 viewport.top + int(y * int64_t(viewport.bottom - viewport.top) / window->height)};
}

SDL_Window* SdlWindowOf(HWND window)
{
    HWND top = TopLevelOf(window);
    return top ? top->sdl : nullptr;
}

bool SdlWindowHasGl(HWND window)
{
    HWND top = TopLevelOf(window);
    return top && top->hasGl;
}

bool RegisterWindowClass(const WindowClass& windowClass)
{
    if (!windowClass.name || !windowClass.procedure) {
        return false;
    }
    // emplace does not overwrite: a second registration under the same name returns false and the
    // first class stays.
    return Classes()
        .emplace(windowClass.name, ClassRecord{windowClass.style, windowClass.procedure, windowClass.background})
        .second;
}

HWND CreateWindowEx(unsigned, const char* className, const char* title, unsigned style, int x, int y, int width,
                    int height, HWND parent)
{
    auto found = Classes().find(className ? className : "");
    if (found == Classes().end()) {
        std::fprintf(stderr, "window system: unknown window class \"%s\"\n", className ? className : "");
        return nullptr;
    }
    auto window = std::make_unique<OsWindow>();
    window->procedure = found->second.procedure;
    window->classStyle = found->second.style;
    window->background = found->second.background;
    window->style = style;
    // The desktop or a dead handle as parent counts as no parent, which makes the window top-level
    // even with WS_CHILD.
    window->parent = (parent && !parent->isDesktop && IsLiveWindow(parent)) ? parent : nullptr;
    window->x = x == CW_USEDEFAULT ? 0 : x;
    window->y = y == CW_USEDEFAULT ? 0 : y;
    window->width = width == CW_USEDEFAULT ? 640 : std::max(width, 0);
    window->height = height == CW_USEDEFAULT ? 480 : std::max(height, 0);
    if ((style & WS_CHILD) && window->parent) {
        // The parent's client size is copied once here; later resizes of the parent do not pass
        // through to the child.
        if (style & WS_MAXIMIZE) {
            window->x = 0;
            window->y = 0;
            window->width = window->parent->width;
            window->height = window->parent->height;
        }
        window->parent->children.push_back(window.get());
    } else {
        // Without WS_CHILD a given parent is dropped, so a window with a parent never has an SDL
        // window of its own.
        window->parent = nullptr;
        CreateSdlWindow(window.get(), title);
    }
    HWND handle = window.release();
    // Must come before WM_CREATE, because SendMessage ignores windows that are not listed. From
    // here the window is owned through the list until DestroyWindow deletes it.
    AllWindows().push_back(handle);
    SendMessage(handle, WM_CREATE, 0, 0);
    SendSize(handle);
    if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

bool DestroyWindow(HWND window)
{
    if (!IsLiveWindow(window) || window->destroying) {
        return false;
    }
    // Set before WM_DESTROY, so that a procedure that destroys its window again while handling it
    // gets false instead of a second teardown.
    window->destroying = true;
    SendMessage(window, WM_DESTROY, 0, 0);
    while (!window->children.empty()) {
        HWND child = window->children.back();
        DestroyWindow(child);
        // A destroyed child has already unlinked itself. One whose destruction is already under
        // way is refused and stays listed; erasing it here lets the loop end.
        std::erase(window->children, child);
    }
    if (window->parent) {
        std::erase(window->parent->children, window);
    }
    if (focusWindow == window) {
        focusWindow = nullptr;
    }
    if (window->sdl) {
        SDL_DestroyWindow(window->sdl);
    }
    DropMessagesFor(window);
    // Listed until now, so that the window could still receive messages while its children were
    // taken down.
    std::erase(AllWindows(), window);
    delete window;
    return true;
}

bool IsWindow(HWND window)
{
    return IsLiveWindow(window) || window == GetDesktopWindow();
}

int GetDisplayRefreshRate()
{
    constexpr int UNKNOWN_RATE_GUESS = 60;
    static int rate = 0;
    SDL_DisplayMode mode;
    // The rate is asked for once and kept, the guess included when the display does not tell.
    // Until the window system starts, nothing is kept and the next call tries again.
    if (rate == 0 && StartWindowSystem()) {
        rate =
            SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : UNKNOWN_RATE_GUESS;
    }
    return rate > 0 ? rate : UNKNOWN_RATE_GUESS;
}

HWND GetDesktopWindow()
{
    return &Desktop();
}

HWND GetParent(HWND window)
{
    return IsLiveWindow(window) ? window->parent : nullptr;
}

bool ShowWindow(HWND window, int command)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    bool wasVisible = window->visible;
    window->visible = command != SW_HIDE;
    if (window->sdl) {
        if (window->visible) {
            SDL_ShowWindow(window->sdl);
        } else {
            SDL_HideWindow(window->sdl);
        }
    }
    // Only the change from hidden to visible asks for a repaint; showing a visible window again
    // does not.
    if (window->visible && !wasVisible) {
        InvalidateRect(window, nullptr, true);
    }
    return wasVisible;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, unsigned flags)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    if (flags & SWP_NOMOVE) {
        x = window->x;
        y = window->y;
    }
    if (flags & SWP_NOSIZE) {
        width = window->width;
        height = window->height;
    }
    bool toTopmost = !(flags & SWP_NOZORDER) && insertAfter == HWND_TOPMOST;
    // coversDesktop has to be set before ApplyPlacement runs, which would otherwise shrink the SDL
    // window to the requested client size.
    if (toTopmost && window->sdl && (window->style & WS_POPUP)) {
        // A topmost pop-up is the full-screen window: it covers the desktop and shows its client area scaled.
        window->coversDesktop = true;
        CoverDisplay(window->sdl);
    }
    ApplyPlacement(window, x, y, width, height);
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(window, SW_SHOW);
    }
    if (toTopmost && window->sdl) {
        SDL_RaiseWindow(window->sdl);
    }
    return true;
}

void SetMenuStripHeight(HWND window, int height)
{
    if (!IsLiveWindow(window) || window->parent) {
        return;
    }
    // The strip comes off the top of the client area; the window keeps its size.
    height = std::clamp(height, 0, window->height + window->menuHeight);
    // With a client height of 480, no strip and a new strip of 20, the client becomes 460 and the
    // sum stays 480. No WM_SIZE is sent for this change.
    window->height += window->menuHeight - height;
    window->menuHeight = height;
}

bool MoveWindow(HWND window, int x, int y, int width, int height)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    ApplyPlacement(window, x, y, width, height);
    return true;
}

bool SetWindowText(HWND window, const char* text)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    if (window->sdl) {
        SDL_SetWindowTitle(window->sdl, text ? text : "");
    }
    return true;
}

bool GetClientRect(HWND window, RECT& rect)
{
    if (!IsWindow(window)) {
        return false;
    }
    rect = RECT{0, 0, window->width, window->height};
    return true;
}

bool ClientToScreen(HWND window, POINT& point)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    // The last step adds the top-level window's screen position: point (5, 5) of a child at (10,
    // 20) in a window at (100, 50) becomes (115, 75).
    for (HWND w = window; w; w = w->parent) {
        point.x += w->x;
        point.y += w->y;
    }
    return true;
}

bool ScreenToClient(HWND window, POINT& point)
{
    if (!IsLiveWindow(window)) {
        return false;
    }
    for (HWND w = window; w; w = w->parent) {
        point.x -= w->x;
        point.y -= w->y;
    }
    return true;
}

// The new focus is stored before either message goes out, so a procedure that calls GetFocus sees
// the new state. The loser is told first, then the winner, each with the other window in wParam.
// Queued delivery leaves both messages for later; otherwise both procedures have run on return.
void ChangeFocus(HWND window, bool queued)
{
    if (window == focusWindow) {
        return;
    }
    HWND previous = focusWindow;
    focusWindow = window;
    if (!window) {
        // The keys held now will not send their release to us.
        ForgetKeyState();
    }
    using Deliver = void (*)(HWND, UINT, WPARAM, LPARAM);
    Deliver deliver = queued ? Deliver(QueueMessage) : Deliver(SendAndForget);
    if (previous) {
        deliver(previous, WM_KILLFOCUS, WPARAM(window), 0);
    }
    if (window) {
        deliver(window, WM_SETFOCUS, WPARAM(previous), 0);
    }
}

HWND SetFocus(HWND window)
{
    HWND previous = focusWindow;
    // A dead handle is refused before anything changes, while null is allowed and takes the focus
    // away from the current window.
    if (window && !IsLiveWindow(window)) {
        return nullptr;
    }
    ChangeFocus(window, false);
    if (window && window->sdl) {
        SDL_RaiseWindow(window->sdl);
    }
    return previous;
}

HWND GetFocus()
{
    return focusWindow;
}

// Calls the procedure directly, ahead of anything queued, and hands back its result. A dead window
// or one without a procedure answers 0.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLiveWindow(window) || !window->procedure) {
        return 0;
    }
    return window->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_SYSKEYUP:
        // F10 is the menu key: it goes to the top-level window, whose menu takes the keyboard.
        if (wParam == WPARAM(VK_F10)) {
            SendMessage(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    // Closing destroys the window unless its procedure handles WM_CLOSE itself and does not pass
    // it on.
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, paint);
        EndPaint(window, paint);
        return 0;
    }
    // 1 says the background was filled, 0 that it was left as it is, as for a class without a
    // brush.
    case WM_ERASEBKGND: {
        if (!IsLiveWindow(window) || window->background == StockBrush::None) {
            return 0;
        }
        FillRect(window, RECT{0, 0, window->width, window->height}, window->background);
        return 1;
    }
    default:
        return 0;
    }
}
