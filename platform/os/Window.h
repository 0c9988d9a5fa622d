#pragma once

#include "platform/os/WindowTypes.h"

// Windows: classes with a window procedure, creation, placement, focus and direct sending.
// A top-level window is a desktop window; a child window lives inside its parent's area.

// Class styles.
constexpr unsigned CS_VREDRAW = 0x0001;
constexpr unsigned CS_HREDRAW = 0x0002;
constexpr unsigned CS_DBLCLKS = 0x0008;

// Window styles.
constexpr unsigned WS_OVERLAPPED = 0x00000000;
constexpr unsigned WS_MAXIMIZE = 0x01000000;
constexpr unsigned WS_VISIBLE = 0x10000000;
constexpr unsigned WS_CHILD = 0x40000000;
constexpr unsigned WS_POPUP = 0x80000000;
constexpr unsigned WS_CAPTION = 0x00C00000;
constexpr unsigned WS_THICKFRAME = 0x00040000;
constexpr unsigned WS_OVERLAPPEDWINDOW = 0x00CF0000;

constexpr int CW_USEDEFAULT = int(0x80000000);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos: the z-order argument and the flags.
inline constexpr HWND HWND_TOP = nullptr;
extern HWND const HWND_TOPMOST;
constexpr unsigned SWP_NOSIZE = 0x0001;
constexpr unsigned SWP_NOMOVE = 0x0002;
constexpr unsigned SWP_NOZORDER = 0x0004;
constexpr unsigned SWP_SHOWWINDOW = 0x0040;

enum class StockBrush { None, White, Black };

struct WindowClass {
    const char* name = "";
    unsigned style = 0;
    WindowProcedure procedure = nullptr;
    StockBrush background = StockBrush::None;
};

// False when a class of that name is already registered (the first registration stays).
bool RegisterWindowClass(const WindowClass& windowClass);

// Sends WM_CREATE and WM_SIZE before it returns. A parent of null or the desktop window makes a top-level
// window. Null for an unknown class.
HWND CreateWindowEx(unsigned exStyle, const char* className, const char* title, unsigned style, int x, int y, int width,
                    int height, HWND parent);
// Sends WM_DESTROY, destroys the children, drops the window's queued messages.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
HWND GetDesktopWindow();
// The refresh rate of the display the desktop window stands for, in frames a second; 60 where it is not known.
int GetDisplayRefreshRate();
HWND GetParent(HWND window);

bool ShowWindow(HWND window, int command);
// A top-level pop-up placed HWND_TOPMOST covers the desktop: its client area keeps the size given and is
// presented scaled into the screen. Sends WM_SIZE when the client size changes.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, unsigned flags);
bool MoveWindow(HWND window, int x, int y, int width, int height);
// A top-level frame's menu strip, drawn by the frame above its client area: the strip comes off the top of
// the client area and the window keeps its size. Later placements size the client area below it.
void SetMenuStripHeight(HWND window, int height);
bool SetWindowText(HWND window, const char* text);

bool GetClientRect(HWND window, RECT& rect);
bool ClientToScreen(HWND window, POINT& point);
bool ScreenToClient(HWND window, POINT& point);

// Keyboard focus: sends WM_KILLFOCUS to the window losing it and WM_SETFOCUS to the one gaining it.
HWND SetFocus(HWND window);
HWND GetFocus();

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default handling: WM_CLOSE destroys the window, WM_PAINT validates it, WM_ERASEBKGND fills the class brush,
// the release of F10 sends WM_SYSCOMMAND SC_KEYMENU to the top-level window.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// High bit set while the key is down, as the key messages delivered so far tell.
short GetKeyState(int virtualKey);
