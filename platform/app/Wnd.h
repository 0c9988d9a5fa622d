#pragma once

#include "platform/os/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The application framework's windows: a retained model of top-level windows and their child controls,
// drawn over the frame by the overlay. Every window has an id, a text, a rectangle, visibility and an
// enabled state; its handlers are virtual operations, run on the main thread from a dispatch (the overlay's
// input, or a test acting as the user). A window destroyed during a dispatch may be deleted only after it:
// owners hand such objects to DeleteAfterDispatch.

class CMenu;
class CWnd;

// The header of a notification: the sending control, its id and the notification code.
struct NMHDR {
    CWnd* window = nullptr;
    int idFrom = 0;
    int code = 0;
};

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Notification codes of WM_COMMAND.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int LBN_SELCHANGE = 1;

// Scroll requests; the horizontal names share the vertical codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Window styles of the framework's windows.
constexpr unsigned WND_CAPTION = 0x0001;
constexpr unsigned WND_RESIZABLE = 0x0002;
constexpr unsigned WND_VISIBLE = 0x0004;
constexpr unsigned WND_BORDER = 0x0008;
// The frame: the ground the overlay draws on, not one of its windows.
constexpr unsigned WND_BACKDROP = 0x0010;

// Placement flags.
constexpr unsigned WND_NOSIZE = 0x0001;
constexpr unsigned WND_NOMOVE = 0x0002;
constexpr unsigned WND_NOZORDER = 0x0004;

// Pixels of the caption and of a menu strip above a top-level window's client area.
constexpr int CAPTION_HEIGHT = 19;
constexpr int MENU_STRIP_HEIGHT = 19;

class CWnd
{
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A child at rect in its parent's client pixels, or, without a parent, a top-level window at rect in
    // the overlay. Sends OnSize with the client size. False when it exists already.
    bool CreateWnd(CWnd* parent, int id, const std::string& text, const RECT& rect, unsigned style);
    // Sends OnDestroy, destroys the children first, and leaves the object to its owner.
    void DestroyWindow();
    bool IsCreated() const { return created; }
    // A number no other window of the run has: events keep it and find out whether their window lives.
    uint64_t GetSerial() const { return serial; }
    static CWnd* FromSerial(uint64_t serial);

    int GetDlgCtrlID() const { return id; }
    CWnd* GetParent() const { return parent; }
    CWnd* GetDlgItem(int id) const;
    const std::vector<CWnd*>& GetChildren() const { return children; }

    void SetWindowText(const std::string& newText) { text = newText; }
    const std::string& GetWindowText() const { return text; }
    void ShowWindow(bool show);
    bool IsWindowVisible() const { return visible; }
    void EnableWindow(bool enable) { enabled = enable; }
    bool IsWindowEnabled() const { return enabled; }
    unsigned GetStyle() const { return style; }
    void SetMenu(CMenu* newMenu) { menu = newMenu; }
    CMenu* GetMenu() const { return menu; }

    // A child's rectangle in its parent's client pixels; a top-level window's in the overlay.
    RECT GetWindowRect() const { return rect; }
    // (0, 0, client width, client height).
    RECT GetClientRect() const;
    // Where the client area starts inside the window rectangle: below the caption and the menu strip.
    POINT GetClientOrigin() const;
    // A client point in overlay pixels.
    POINT ClientToScreen(POINT point) const;
    // Sends OnWindowPosChanged after every move or resize and OnSize after a change of the client size.
    void SetWindowPos(int x, int y, int width, int height, unsigned flags);
    void MoveWindow(int x, int y, int width, int height) { SetWindowPos(x, y, width, height, WND_NOZORDER); }
    // Over the owner, or over the overlay without one.
    void CenterWindow();
    void BringWindowToTop();
    // Moves every child by the offset.
    void ScrollWindow(int dx, int dy);
    // The window's scroll bars (SB_HORZ, SB_VERT): a range of 0 hides the bar.
    void SetScrollRange(int bar, int minimum, int maximum);
    void SetScrollPos(int bar, int position);
    int GetScrollPos(int bar) const { return scrollBars[bar].position; }
    int GetScrollMax(int bar) const { return scrollBars[bar].maximum; }

    void SetFocus();
    static CWnd* GetFocus();
    void SetCapture();
    static void ReleaseCapture();
    static CWnd* GetCapture();
    // Ticks of OnTimer every period, on the main thread; a second call with the id restarts it.
    void SetTimer(int timerId, int periodMs);
    void KillTimer(int timerId);

    // The handlers, as the framework calls them. OnCommand and OnNotify answer whether they handled it.
    virtual bool OnCommand(int commandId, int code);
    virtual bool OnNotify(int idArg, NMHDR* header);
    virtual void OnSize(int /*width*/, int /*height*/) {}
    virtual void OnWindowPosChanged(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    // The close box: by default the window is destroyed.
    virtual void OnClose() { DestroyWindow(); }
    virtual void OnDestroy() {}
    virtual void OnTimer(int /*timerId*/) {}
    virtual void OnHScroll(int /*code*/, int /*position*/) {}
    virtual void OnVScroll(int /*code*/, int /*position*/) {}
    virtual void OnMouseMove(unsigned /*flags*/, POINT /*point*/) {}
    virtual void OnLButtonDown(unsigned /*flags*/, POINT /*point*/) {}
    virtual void OnLButtonUp(unsigned /*flags*/, POINT /*point*/) {}
    virtual void OnLButtonDblClk(unsigned /*flags*/, POINT /*point*/) {}
    virtual void OnRButtonDown(unsigned /*flags*/, POINT /*point*/) {}
    virtual void OnContextMenu(POINT /*screen*/) {}
    virtual void OnKeyDown(int /*virtualKey*/) {}

    // Sends WM_COMMAND to the parent.
    bool NotifyParent(int code);

private:
    void Unlink();

    uint64_t serial;
    bool created = false;
    int id = 0;
    std::string text;
    RECT rect;
    unsigned style = 0;
    bool visible = false;
    bool enabled = true;
    CWnd* parent = nullptr;
    std::vector<CWnd*> children;
    CMenu* menu = nullptr;
    struct ScrollBar {
        int minimum = 0;
        int maximum = 0;
        int position = 0;
    };
    ScrollBar scrollBars[2];
};

// The top-level windows, back to front.
const std::vector<CWnd*>& TopLevelWindows();
// The overlay's size, into which top-level windows are kept, below its top strip (the frame's menu);
// 0 x 0 (no clamping) while no overlay runs.
void SetOverlaySize(int width, int height, int top = 0);
POINT GetOverlaySize();

// Handlers run inside a dispatch. Objects given here are deleted when the outermost dispatch ends, so a
// handler can destroy the window whose handler is running.
class DispatchScope
{
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};
void DeleteAfterDispatch(std::function<void()> deleter);

// Events recorded while the overlay draws, run afterwards for their window while it still exists.
void QueueEvent(CWnd* target, std::function<void()> action);
void DispatchQueuedEvents();

// Delivers every timer tick due at the time, in milliseconds of the performance counter.
void RunDueTimers(int64_t nowMs);
int64_t TimerClockMs();
