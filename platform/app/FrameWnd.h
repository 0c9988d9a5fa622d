#pragma once

#include "platform/app/Menu.h"
#include "platform/app/Wnd.h"

// The frame window: a top-level window of the window system with a menu bar above its client area. The
// overlay draws the menu and every framework window into it; the view, a child window, shows the scene.
// Pointer input over the overlay's windows goes to them, the rest to the view; a press in the view gives it
// the keyboard, the menu key (F10) gives the keyboard to the overlay.
class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window with the menu and a client area of the size, hidden; OnCreate runs inside.
    bool LoadFrame(const char* title, int clientWidth, int clientHeight);
    HWND GetSafeHwnd() const { return hwnd; }
    CMenu* GetFrameMenu() { return &menu; }
    // The child that shows the scene: it gets the pointer outside the overlay's windows.
    void SetViewWindow(HWND view) { viewWindow = view; }
    // The menu key gave the pointer to the overlay's windows; a press in the view gives it back.
    bool OverlayHasPointer() const { return overlayHasPointer; }
    // When the last key or pointer message came (TimerClockMs).
    int64_t GetLastInputMs() const { return lastInputMs; }

    static CFrameWnd* GetActiveFrame();
    // Asks the view for a paint, which presents the overlay too (modal loops run no frames).
    static void RepaintActiveFrame();

    // -1 stops the creation.
    virtual int OnCreate() { return 0; }
    // The close box: the window is destroyed (OnDestroy runs).
    void OnClose() override;

protected:
    CMenu menu;

private:
    static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // The game keeps the cursor hidden; while the overlay has the pointer it is shown.
    void GivePointerToOverlay(bool toOverlay);
    void ShowOverlayThePointer();
    // The cursor in the client area's pixels, below the menu strip.
    POINT CursorInFrame() const;
    void HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd = nullptr;
    HWND viewWindow = nullptr;
    bool overlayHasPointer = false;
    // The buttons whose press gave the view the pointer back, until their release.
    WPARAM swallowedButtons = 0;
    int64_t lastInputMs = 0;
};

// Posted to the frame after an overlay frame: the recorded events and due timers run.
constexpr UINT WM_FRAMEWORK_DISPATCH = 0x0400 + 0x100;
