#include "platform/app/FrameWnd.h"

#include "platform/app/Overlay.h"
#include "platform/os/Cursor.h"
#include "platform/os/Messages.h"
#include "platform/os/Paint.h"
#include "platform/os/Window.h"

namespace
{

const char* const FRAME_CLASS = "Framework Frame";
CFrameWnd* activeFrame = nullptr;
CFrameWnd* creatingFrame = nullptr;
bool creationFailed = false;

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
}

bool IsButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// The button a press or release message is about, as its flag in the messages' button state.
WPARAM ButtonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return MK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

} // namespace

CFrameWnd::CFrameWnd()
{
    SetMenu(&menu);
}

CFrameWnd::~CFrameWnd()
{
    if (hwnd) {
        ::DestroyWindow(hwnd);
    }
    if (activeFrame == this) {
        activeFrame = nullptr;
    }
}

bool CFrameWnd::LoadFrame(const char* title, int clientWidth, int clientHeight)
{
    RegisterWindowClass(WindowClass{FRAME_CLASS, 0, WndProc, StockBrush::None});
    CreateWnd(nullptr, 0, title, RECT{0, 0, clientWidth, clientHeight + MENU_STRIP_HEIGHT}, WND_BACKDROP);
    creatingFrame = this;
    creationFailed = false;
    HWND window =
        CreateWindowEx(0, FRAME_CLASS, title, WS_OVERLAPPEDWINDOW, 0, 0, clientWidth,
                       // Made with the strip's height too: the strip comes off the top as the window is created.
                       clientHeight + MENU_STRIP_HEIGHT, GetDesktopWindow());
    creatingFrame = nullptr;
    if (!window || creationFailed) {
        if (window) {
            ::DestroyWindow(window);
        }
        return false;
    }
    return true;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return activeFrame;
}

void CFrameWnd::RepaintActiveFrame()
{
    if (activeFrame && activeFrame->viewWindow) {
        InvalidateRect(activeFrame->viewWindow, nullptr, false);
    }
}

void CFrameWnd::OnClose()
{
    if (hwnd) {
        ::DestroyWindow(hwnd);
    }
}

LRESULT CFrameWnd::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE && creatingFrame) {
        creatingFrame->hwnd = window;
        activeFrame = creatingFrame;
        SetMenuStripHeight(window, MENU_STRIP_HEIGHT);
        RECT area = creatingFrame->GetWindowRect();
        SetOverlaySize(area.right - area.left, area.bottom - area.top, MENU_STRIP_HEIGHT);
        Overlay::Start(creatingFrame);
        creationFailed = creatingFrame->OnCreate() == -1;
        return creationFailed ? -1 : 0;
    }
    if (!activeFrame || activeFrame->hwnd != window) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    return activeFrame->Handle(message, wParam, lParam);
}

LRESULT CFrameWnd::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: {
        int width = LowWord(uintptr_t(lParam));
        int height = HighWord(uintptr_t(lParam)) + MENU_STRIP_HEIGHT;
        SetOverlaySize(width, height, MENU_STRIP_HEIGHT);
        SetWindowPos(0, 0, width, height, WND_NOMOVE | WND_NOZORDER);
        return 0;
    }
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY: {
        Overlay::Stop();
        DispatchScope scope;
        DestroyWindow();
        hwnd = nullptr;
        return 0;
    }
    case WM_SYSCOMMAND:
        // The menu key: the keyboard leaves the view for the overlay's windows.
        if (wParam == SC_KEYMENU) {
            ::SetFocus(nullptr);
            GivePointerToOverlay(true);
            ShowOverlayThePointer();
        }
        return 0;
    case WM_FRAMEWORK_DISPATCH:
        DispatchQueuedEvents();
        RunDueTimers(TimerClockMs());
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        lastInputMs = TimerClockMs();
        Overlay::Key(int(wParam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
        break;
    case WM_CHAR:
        lastInputMs = TimerClockMs();
        Overlay::Char(unsigned(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_SETCURSOR:
        if (message != WM_SETCURSOR)
            lastInputMs = TimerClockMs();
        HandleMouse(message, wParam, lParam);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void CFrameWnd::GivePointerToOverlay(bool toOverlay)
{
    if (toOverlay != overlayHasPointer) {
        overlayHasPointer = toOverlay;
        ShowCursor(toOverlay);
    }
    // The overlay will not see the releases of the buttons held now: a press it saw must not stay down.
    if (!toOverlay) {
        Overlay::ReleaseButtons();
    }
}

void CFrameWnd::ShowOverlayThePointer()
{
    // The game moved the pointer while the overlay did not look: a click where it stands now must find the
    // window under it.
    POINT cursor = CursorInFrame();
    Overlay::Pointer(WM_MOUSEMOVE, cursor.x, cursor.y + MENU_STRIP_HEIGHT);
}

POINT CFrameWnd::CursorInFrame() const
{
    POINT cursor;
    GetCursorPos(cursor);
    ::ScreenToClient(hwnd, cursor);
    return cursor;
}

void CFrameWnd::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsButtonUp(message) && (swallowedButtons & ButtonOf(message))) {
        swallowedButtons &= ~ButtonOf(message);
        return;
    }
    // While the view has the keyboard and the game steers with its hidden cursor, the overlay does not see the
    // pointer; the menu key or a visible cursor gives it to the overlay. A pointer that the game only draws
    // (its menus) reaches the overlay's windows over the game like any other.
    bool gameHasPointer = ::GetFocus() == viewWindow && !IsCursorShown() && IsCursorSteering();
    int x = GetXLParam(lParam);
    int y = GetYLParam(lParam);
    POINT at{x, y};
    // These two carry no point in the frame's pixels: the pointer is where the cursor is.
    if (message == WM_MOUSEWHEEL || message == WM_SETCURSOR) {
        at = CursorInFrame();
    }
    bool overlayWants = !gameHasPointer && Overlay::WantsMouse(at.x, at.y + MENU_STRIP_HEIGHT);
    if (message == WM_MOUSEWHEEL) {
        if (overlayWants) {
            Overlay::Wheel(float(GetWheelDeltaWParam(wParam)) / WHEEL_DELTA);
        } else if (viewWindow) {
            SendMessage(viewWindow, message, wParam, lParam);
        }
        return;
    }
    if (message != WM_SETCURSOR && !gameHasPointer) {
        Overlay::Pointer(message, x, y + MENU_STRIP_HEIGHT);
    }
    if (!viewWindow || overlayWants) {
        return;
    }
    POINT view;
    ::ClientToScreen(viewWindow, view);
    POINT frame;
    ::ClientToScreen(hwnd, frame);
    POINT inView{x - (view.x - frame.x), y - (view.y - frame.y)};
    RECT area;
    ::GetClientRect(viewWindow, area);
    bool inside = inView.x >= 0 && inView.y >= 0 && inView.x < area.right && inView.y < area.bottom;
    if (!inside && !gameHasPointer && message != WM_LBUTTONUP && message != WM_RBUTTONUP) {
        return;
    }
    if (IsButtonDown(message) && ::GetFocus() != viewWindow) {
        // This click only gives the view the keyboard and the pointer back: the game sees neither its press,
        // nor the button held in the moves after it, nor its release.
        ::SetFocus(viewWindow);
        GivePointerToOverlay(false);
        swallowedButtons |= ButtonOf(message);
        return;
    }
    if (message != WM_SETCURSOR) {
        wParam &= ~swallowedButtons;
    }
    SendMessage(viewWindow, message, wParam, message == WM_SETCURSOR ? lParam : MakeLParam(inView.x, inView.y));
}
