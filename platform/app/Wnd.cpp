/*
 * Keeps the retained window model: windows enter a registry by serial number when constructed, and
 * join a parent's child list or the top-level list when created. Placement runs through one
 * routine that clamps top-level windows into the overlay and then tells the window's handlers what
 * changed. Timers and queued events refer to windows by serial, so work that outlives its window
 * is dropped rather than run on a dangling pointer. Dispatch scopes count nesting and hold back
 * deletions until the outermost one ends. The state is global and takes no locks, so it belongs to
 * one thread.
 */
#include "platform/app/Wnd.h"

#include "platform/os/PerformanceCounter.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{

// The window is held by serial, and dueMs is on the scale of TimerClockMs.
struct Timer {
    uint64_t window;
    int id;
    int periodMs;
    int64_t dueMs;
};

struct QueuedEvent {
    uint64_t window;
    std::function<void()> action;
};

// Windows may outlive static destruction (the log's windows are kept to the very end), so the framework's
// records are made once and never destroyed.
struct Records {
    std::map<uint64_t, CWnd*> liveWindows;
    std::vector<CWnd*> topLevel;
    std::vector<Timer> timers;
    std::vector<QueuedEvent> queued;
    std::vector<std::function<void()>> deleters;
};

// Built on first use, so a window constructed during static initialisation already finds its
// registry.
Records& TheRecords()
{
    static Records* const records = new Records;
    return *records;
}

// Starts at 1, which leaves 0 free to mean "no window" in queued events.
uint64_t nextSerial = 1;
int dispatchDepth = 0;
CWnd* focus = nullptr;
CWnd* capture = nullptr;
POINT overlaySize;
int overlayTop = 0;

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// A top-level window keeps part of its caption inside the overlay, so it can always be reached.
void KeepReachable(int& x, int& y, int width)
{
    if (overlaySize.x <= 0 || overlaySize.y <= 0) {
        return;
    }
    constexpr int visiblePart = 40;
    // At least 40 pixels stay visible on either side: in an overlay 800 wide, a window 300 wide
    // may have x from -260 to 760.
    x = std::clamp(x, visiblePart - width, overlaySize.x - visiblePart);
    // The inner max keeps the clamp's bounds in order when the overlay is too short to hold a
    // caption below its top strip.
    y = std::clamp(y, overlayTop, std::max(overlaySize.y - CAPTION_HEIGHT, overlayTop));
}

} // namespace

CWnd::CWnd() : serial(nextSerial++)
{
    TheRecords().liveWindows[serial] = this;
}

CWnd::~CWnd()
{
    // By now the derived part is gone, so OnDestroy reaches only CWnd's empty version. A derived
    // class that relies on its OnDestroy must have the window destroyed earlier.
    DestroyWindow();
    TheRecords().liveWindows.erase(serial);
}

CWnd* CWnd::FromSerial(uint64_t serial)
{
    auto found = TheRecords().liveWindows.find(serial);
    return found == TheRecords().liveWindows.end() ? nullptr : found->second;
}

bool CWnd::CreateWnd(CWnd* newParent, int newId, const std::string& newText, const RECT& newRect, unsigned newStyle)
{
    if (created) {
        return false;
    }
    created = true;
    id = newId;
    text = newText;
    rect = newRect;
    style = newStyle;
    visible = (newStyle & WND_VISIBLE) != 0;
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    } else if (!(style & WND_BACKDROP)) {
        // Clamping only shifts the window; the size comes from newRect unchanged.
        int x = rect.left;
        int y = rect.top;
        KeepReachable(x, y, Width(rect));
        rect = RECT{x, y, x + Width(newRect), y + Height(newRect)};
        TheRecords().topLevel.push_back(this);
    }
    RECT client = GetClientRect();
    // Sent last, so that the handler already sees the window linked, with its id, style and
    // rectangle set.
    OnSize(client.right, client.bottom);
    return true;
}

void CWnd::DestroyWindow()
{
    if (!created) {
        return;
    }
    // Runs while the parent and the children are still linked, so the handler can reach them.
    OnDestroy();
    // Each child removes itself from this list in Unlink, so the loop takes the last one until
    // none is left; an iterator would be invalidated.
    while (!children.empty()) {
        children.back()->DestroyWindow();
    }
    Unlink();
    created = false;
    visible = false;
}

void CWnd::Unlink()
{
    if (parent) {
        std::erase(parent->children, this);
    } else {
        std::erase(TheRecords().topLevel, this);
    }
    parent = nullptr;
    // The serial stays registered until the destructor runs, so a timer left here would go on
    // ticking for a destroyed window.
    std::erase_if(TheRecords().timers, [this](const Timer& timer) { return timer.window == serial; });
    if (focus == this) {
        focus = nullptr;
    }
    if (capture == this) {
        capture = nullptr;
    }
}

CWnd* CWnd::GetDlgItem(int childId) const
{
    for (CWnd* child : children) {
        if (child->id == childId) {
            return child;
        }
    }
    return nullptr;
}

void CWnd::ShowWindow(bool show)
{
    if (show && !visible && created && !parent) {
        // Made before the overlay knew its size: brought into it now.
        SetWindowPos(rect.left, rect.top, 0, 0, WND_NOSIZE | WND_NOZORDER);
    }
    visible = show;
    if (!show && focus == this) {
        focus = nullptr;
    }
}

// A caption counts only without a parent, a menu strip on any window that has a menu: a captioned
// top-level window with a menu starts its client area 38 pixels down.
POINT CWnd::GetClientOrigin() const
{
    POINT origin;
    if (!parent && (style & WND_CAPTION)) {
        origin.y += CAPTION_HEIGHT;
    }
    if (menu) {
        origin.y += MENU_STRIP_HEIGHT;
    }
    return origin;
}

RECT CWnd::GetClientRect() const
{
    POINT origin = GetClientOrigin();
    return RECT{0, 0, std::max(Width(rect) - origin.x, 0), std::max(Height(rect) - origin.y, 0)};
}

// Each rectangle is relative to the parent's client area, so every level adds its position and its
// client origin. Point (1, 1) of a plain child at (10, 5) in a captioned window at (100, 50)
// becomes (111, 75).
POINT CWnd::ClientToScreen(POINT point) const
{
    for (const CWnd* window = this; window; window = window->parent) {
        POINT origin = window->GetClientOrigin();
        point.x += window->rect.left + origin.x;
        point.y += window->rect.top + origin.y;
    }
    return point;
}

void CWnd::SetWindowPos(int x, int y, int width, int height, unsigned flags)
{
    if (flags & WND_NOMOVE) {
        x = rect.left;
        y = rect.top;
    }
    if (flags & WND_NOSIZE) {
        width = Width(rect);
        height = Height(rect);
    }
    if (!parent && !(style & WND_BACKDROP)) {
        KeepReachable(x, y, width);
    }
    // Taken before rect is overwritten, to tell below whether the client size changed.
    RECT oldClient = GetClientRect();
    bool changed = x != rect.left || y != rect.top || width != Width(rect) || height != Height(rect);
    rect = RECT{x, y, x + width, y + height};
    // Raising comes before the early return, so a call that changes no coordinate still brings the
    // window to the front.
    if (!(flags & WND_NOZORDER)) {
        BringWindowToTop();
    }
    if (!changed) {
        return;
    }
    OnWindowPosChanged(x, y, width, height);
    RECT client = GetClientRect();
    if (client.right != oldClient.right || client.bottom != oldClient.bottom) {
        OnSize(client.right, client.bottom);
    }
}

void CWnd::CenterWindow()
{
    // Without a parent the area begins below the top strip: with an 800 x 600 overlay and a strip
    // of 19, a 300 x 200 window lands at (250, 209).
    RECT area{0, overlayTop, overlaySize.x, overlaySize.y};
    if (parent) {
        area = parent->GetClientRect();
    }
    int width = Width(rect);
    int height = Height(rect);
    SetWindowPos(area.left + (Width(area) - width) / 2, area.top + (Height(area) - height) / 2, 0, 0,
                 WND_NOSIZE | WND_NOZORDER);
}

void CWnd::BringWindowToTop()
{
    if (!created || parent) {
        return;
    }
    // Removed before it is appended, so the window is listed once; the end of the list is the
    // front.
    std::erase(TheRecords().topLevel, this);
    TheRecords().topLevel.push_back(this);
}

void CWnd::ScrollWindow(int dx, int dy)
{
    // Rectangles are shifted directly, so the children get no OnWindowPosChanged or OnSize.
    for (CWnd* child : children) {
        child->rect.left += dx;
        child->rect.right += dx;
        child->rect.top += dy;
        child->rect.bottom += dy;
    }
}

void CWnd::SetScrollRange(int bar, int minimum, int maximum)
{
    ScrollBar& scrollBar = scrollBars[bar == SB_VERT ? 1 : 0];
    scrollBar.minimum = minimum;
    scrollBar.maximum = std::max(minimum, maximum);
}

void CWnd::SetScrollPos(int bar, int position)
{
    ScrollBar& scrollBar = scrollBars[bar == SB_VERT ? 1 : 0];
    scrollBar.position = std::clamp(position, scrollBar.minimum, scrollBar.maximum);
}

void CWnd::SetFocus()
{
    if (focus == this) {
        return;
    }
    CWnd* previous = focus;
    // Changed before either handler runs, so GetFocus already gives the new window inside
    // OnKillFocus.
    focus = this;
    if (previous) {
        previous->OnKillFocus();
    }
    OnSetFocus();
}

CWnd* CWnd::GetFocus()
{
    return focus;
}

void CWnd::SetCapture()
{
    capture = this;
}

void CWnd::ReleaseCapture()
{
    capture = nullptr;
}

CWnd* CWnd::GetCapture()
{
    return capture;
}

void CWnd::SetTimer(int timerId, int periodMs)
{
    // Dropping the old entry first keeps one timer per window and id, and restarts its period from
    // now.
    KillTimer(timerId);
    TheRecords().timers.push_back(
        Timer{serial, timerId, std::max(periodMs, 1), TimerClockMs() + std::max(periodMs, 1)});
}

void CWnd::KillTimer(int timerId)
{
    std::erase_if(TheRecords().timers,
                  [&](const Timer& timer) { return timer.window == serial && timer.id == timerId; });
}

bool CWnd::OnCommand(int, int)
{
    return false;
}

bool CWnd::OnNotify(int, NMHDR*)
{
    return false;
}

bool CWnd::NotifyParent(int code)
{
    return parent && parent->OnCommand(id, code);
}

const std::vector<CWnd*>& TopLevelWindows()
{
    return TheRecords().topLevel;
}

void SetOverlaySize(int width, int height, int top)
{
    overlaySize = POINT{width, height};
    overlayTop = top;
}

POINT GetOverlaySize()
{
    return overlaySize;
}

DispatchScope::DispatchScope()
{
    ++dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    if (--dispatchDepth > 0) {
        return;
    }
    // Deleting may queue further deletions (a dialog that owns dialogs).
    while (!TheRecords().deleters.empty()) {
        // The batch is swapped out first, so a deleter that adds to the list cannot disturb the
        // vector being walked.
        std::vector<std::function<void()>> pending;
        pending.swap(TheRecords().deleters);
        for (auto& deleter : pending) {
            deleter();
        }
    }
}

void DeleteAfterDispatch(std::function<void()> deleter)
{
    // Outside a dispatch there is no scope whose end would run the deleter, so it runs at once.
    if (dispatchDepth == 0) {
        deleter();
        return;
    }
    TheRecords().deleters.push_back(std::move(deleter));
}

void QueueEvent(CWnd* target, std::function<void()> action)
{
    // A null target is stored as 0, and such an event runs without a check for its window.
    TheRecords().queued.push_back(QueuedEvent{target ? target->GetSerial() : 0, std::move(action)});
}

void DispatchQueuedEvents()
{
    std::vector<QueuedEvent> events;
    // Events queued by these actions go into the emptied list and wait for the next call.
    events.swap(TheRecords().queued);
    for (QueuedEvent& event : events) {
        if (event.window != 0 && !CWnd::FromSerial(event.window)) {
            continue;
        }
        // One scope per event, so when this is the outermost dispatch, deletions asked for by one
        // event are done before the next looks up its window.
        DispatchScope scope;
        event.action();
    }
}

void RunDueTimers(int64_t nowMs)
{
    // A tick may start or kill TheRecords().timers: each due one is looked up again before it runs.
    std::vector<std::pair<uint64_t, int>> due;
    for (Timer& timer : TheRecords().timers) {
        if (timer.dueMs <= nowMs) {
            due.emplace_back(timer.window, timer.id);
            // Counted from now, so missed ticks are not made up: with period 100, due at 1000 and
            // run at 1350, it ticks once and is next due at 1450.
            timer.dueMs = nowMs + timer.periodMs;
        }
    }
    for (const auto& entry : due) {
        uint64_t window = entry.first;
        int timerId = entry.second;
        bool running = std::any_of(TheRecords().timers.begin(), TheRecords().timers.end(),
                                   [&](const Timer& timer) { return timer.window == window && timer.id == timerId; });
        if (CWnd* target = CWnd::FromSerial(window); target && running) {
            DispatchScope scope;
            target->OnTimer(timerId);
        }
    }
}

int64_t TimerClockMs()
{
    int64_t frequency = 1;
    int64_t count = 0;
    if (!QueryPerformanceFrequency(frequency) || !QueryPerformanceCounter(count) || frequency <= 0) {
        return 0;
    }
    // Divides by ticks per millisecond: at 10,000,000 Hz a count of 50,000,000 gives 5000. Below
    // 1000 Hz that divisor would be 0, so 1 is used.
    return count / (frequency / 1000 > 0 ? frequency / 1000 : 1);
}
