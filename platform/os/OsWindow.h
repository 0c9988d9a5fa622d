#pragma once

// Internal to platform/os: the window record behind a HWND and the services the files share.

#include "platform/os/Window.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

struct OsWindow {
    WindowProcedure procedure = nullptr;
    unsigned classStyle = 0;
    StockBrush background = StockBrush::None;
    unsigned style = 0;
    HWND parent = nullptr;
    std::vector<HWND> children;
    SDL_Window* sdl = nullptr;
    bool hasGl = false;
    bool isDesktop = false;
    bool destroying = false;
    // The client area: its top-left corner in screen coordinates and its size.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // A frame's menu strip: the SDL window shows it above the client area.
    int menuHeight = 0;
    bool visible = false;
    // A desktop-covering pop-up presents its client area scaled into the SDL window.
    bool coversDesktop = false;
    bool paintPending = false;
    bool erasePending = false;
    int paintDepth = 0;
};

// Starts SDL video (and the close signals) once; false when no video driver runs.
bool StartWindowSystem();
// Test seam: stops SDL video while no window lives, so that the next start picks its driver afresh; false
// while one does.
bool StopWindowSystem();
std::vector<HWND>& AllWindows();
// A window created and not yet destroyed (the desktop window is not one).
bool IsLiveWindow(HWND window);
HWND WindowFromSdlId(uint32_t sdlWindowId);
HWND TopLevelOf(HWND window);
// Client coordinates from SDL window coordinates and back.
POINT ClientFromSdl(HWND window, int x, int y);
POINT SdlFromClient(HWND window, int x, int y);

// Input and window events from SDL become queued messages.
void TranslatePendingEvents();
// Focus change from the window manager: the focus messages are queued, not sent.
void ChangeFocus(HWND window, bool queued);
// The close signals and SDL's quit request close the oldest top-level window, as its close button would.
// False while there is no top-level window.
bool PostCloseToOldestWindow();
// The SDL window is one of the program's: an X error about it after it was destroyed from outside is that loss.
void NoteProgramWindow(SDL_Window* window);
// A window of ours destroyed from outside: true once, the first time it is asked after the loss.
bool TakeWindowLoss();
bool WasWindowLost();
// Drops the queued messages for a window being destroyed.
void DropMessagesFor(HWND window);
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The cursor's virtual position follows relative motion where warping is refused.
void MoveVirtualCursor(int dx, int dy);
void ForgetKeyState();
