// SDL events become the window system's messages.

#include "platform/os/Cursor.h"
#include "platform/os/KeyTable.h"
#include "platform/os/Messages.h"
#include "platform/os/OsWindow.h"
#include "platform/os/Paint.h"
#include "platform/os/ProcessSignals.h"
#include "platform/os/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int keyCount = 256;

enum class KeyKind : unsigned char { Up, Plain, System };

// How each held key's down message went out, so its up message goes out the same way.
KeyKind heldKeys[keyCount];
// The MK_ flags of the mouse buttons now down, kept across events because each mouse message
// carries them all.
WPARAM mouseButtons = 0;

bool IsHeld(int virtualKey)
{
    return heldKeys[virtualKey] != KeyKind::Up;
}

WPARAM MouseFlags()
{
    WPARAM flags = mouseButtons;
    if (IsHeld(VK_SHIFT)) {
        flags |= MK_SHIFT;
    }
    if (IsHeld(VK_CONTROL)) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Keys go to the focused window when it belongs to the top-level window SDL names, otherwise to
// that top-level window itself.
HWND KeyTarget(HWND topLevel)
{
    HWND focus = GetFocus();
    return (focus && TopLevelOf(focus) == topLevel) ? focus : topLevel;
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    HWND window = WindowFromSdlId(event.windowID);
    int virtualKey = VirtualKeyFromSdl(event.keysym.scancode, event.keysym.sym);
    if (!window || virtualKey <= 0 || virtualKey >= keyCount) {
        return;
    }
    // The low word is a repeat count of 1 and bits 16 to 23 hold SDL's scancode: scancode 4 gives
    // 0x00040001.
    LPARAM lParam = 1 | (LPARAM(event.keysym.scancode & 0xFF) << 16);
    if (event.type == SDL_KEYDOWN) {
        // A key already held counts as a repeat even when SDL does not say so. Its kind is then
        // kept: if A goes down and Alt follows, A goes on repeating as WM_KEYDOWN and not as a
        // system key.
        bool repeat = event.repeat != 0 || IsHeld(virtualKey);
        if (!repeat) {
            // F10 and keys pressed with Alt (not AltGr, which comes with Control) are system keys.
            bool altCombination = IsHeld(VK_MENU) && !IsHeld(VK_CONTROL);
            bool system = virtualKey == VK_F10 || virtualKey == VK_MENU || altCombination;
            heldKeys[virtualKey] = system ? KeyKind::System : KeyKind::Plain;
        }
        bool system = heldKeys[virtualKey] == KeyKind::System;
        // The key is already recorded as held, so the first down message of Alt itself carries the
        // Alt bit.
        lParam |= (repeat ? KF_REPEAT_BIT : 0) | (IsHeld(VK_MENU) ? KF_ALTDOWN_BIT : 0);
        QueueMessage(KeyTarget(window), system ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(virtualKey), lParam);
        return;
    }
    KeyKind kind = heldKeys[virtualKey];
    if (kind == KeyKind::Up) {
        // A key that went down while another program had the focus.
        kind = (virtualKey == VK_MENU || virtualKey == VK_F10 || IsHeld(VK_MENU)) ? KeyKind::System : KeyKind::Plain;
    }
    // Cleared before the flags are built, so the up message of Alt itself does not report Alt as
    // down.
    heldKeys[virtualKey] = KeyKind::Up;
    lParam |= KF_REPEAT_BIT | KF_UP_BIT | (IsHeld(VK_MENU) ? KF_ALTDOWN_BIT : 0);
    QueueMessage(KeyTarget(window), kind == KeyKind::System ? WM_SYSKEYUP : WM_KEYUP, WPARAM(virtualKey), lParam);
}

LPARAM ClientLParam(HWND window, int x, int y)
{
    POINT client = ClientFromSdl(window, x, y);
    return MakeLParam(client.x, client.y);
}

void TranslateMotion(const SDL_MouseMotionEvent& event)
{
    // Comes before the window test, so the virtual cursor also follows motion that belongs to no
    // known window.
    MoveVirtualCursor(event.xrel, event.yrel);
    HWND window = WindowFromSdlId(event.windowID);
    if (!window) {
        return;
    }
    // Queued ahead of the move, so the window can set the cursor's shape before it handles the new
    // position.
    QueueMessage(window, WM_SETCURSOR, WPARAM(window), MakeLParam(HTCLIENT, int(WM_MOUSEMOVE)));
    QueueMessage(window, WM_MOUSEMOVE, MouseFlags(), ClientLParam(window, event.x, event.y));
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    HWND window = WindowFromSdlId(event.windowID);
    WPARAM flag = 0;
    UINT down = 0;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        flag = MK_LBUTTON;
        down = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        flag = MK_RBUTTON;
        down = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        flag = MK_MBUTTON;
        down = WM_MBUTTONDOWN;
        break;
    default:
        return;
    }
    // Each button's messages are down, up and double click, in that order.
    UINT message = down;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // Changed before MouseFlags is read, so a down message includes its own button and an up
        // message does not. It also happens without a window, so a release there leaves no button
        // stuck.
        mouseButtons |= flag;
        // SDL numbers quick clicks in a row: the second and fourth become double clicks, the first
        // and third plain downs. Windows without CS_DBLCLKS get plain downs throughout.
        if (event.clicks % 2 == 0 && window && (window->classStyle & CS_DBLCLKS)) {
            message = down + 2;
        }
    } else {
        mouseButtons &= ~flag;
        message = down + 1;
    }
    if (window) {
        QueueMessage(window, message, MouseFlags(), ClientLParam(window, event.x, event.y));
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    HWND window = WindowFromSdlId(event.windowID);
    if (!window) {
        return;
    }
    float notches = event.preciseY != 0.0f ? event.preciseY : float(event.y);
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notches = -notches;
    }
    // Half a notch gives half of WHEEL_DELTA. The clamp keeps the value within the signed 16 bits
    // that the high word of wParam has for it, and a turn that rounds to 0 sends nothing.
    long delta = std::clamp(std::lround(notches * WHEEL_DELTA), -32768L, 32767L);
    if (delta == 0) {
        return;
    }
    POINT screen;
    GetCursorPos(screen);
    WPARAM wParam = (WPARAM(uint16_t(delta)) << 16) | MouseFlags();
    // Unlike the other mouse messages, this one carries screen coordinates and goes to the focused
    // window.
    QueueMessage(KeyTarget(window), WM_MOUSEWHEEL, wParam, MakeLParam(screen.x, screen.y));
}

// Typed text arrives as one WM_CHAR per character, after the key's own messages.
void TranslateText(const SDL_TextInputEvent& event)
{
    HWND window = WindowFromSdlId(event.windowID);
    if (!window) {
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(event.text);
    while (*text) {
        unsigned codePoint = *text++;
        // In UTF-8 the lead byte tells how many bytes follow, and the mask keeps its payload bits.
        // For C3 A9 one byte follows: C3 leaves 3, and 3 shifted by 6 joined with 29 hex gives E9
        // hex.
        int following = codePoint >= 0xF0 ? 3 : codePoint >= 0xE0 ? 2 : codePoint >= 0xC0 ? 1 : 0;
        if (following) {
            codePoint &= 0x3F >> following;
        }
        // Stops at a byte that continues nothing, the terminating zero included, so a sequence cut
        // short is never read past its end.
        for (; following > 0 && (*text & 0xC0) == 0x80; --following) {
            codePoint = (codePoint << 6) | (*text++ & 0x3F);
        }
        QueueMessage(KeyTarget(window), WM_CHAR, WPARAM(codePoint), 1);
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND window = WindowFromSdlId(event.windowID);
    if (!window) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // The close box gives the shutdown the same patience as a close signal.
        StartShutdownDeadline();
        QueueMessage(window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        InvalidateRect(window, nullptr, false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A desktop-covering window keeps its client size; its presentation scales instead.
        if (!window->coversDesktop &&
            (event.data1 != window->width || event.data2 - window->menuHeight != window->height)) {
            // SDL's height includes the menu: 480 with a menu of 20 leaves a client height of 460.
            // A size already recorded brings no WM_SIZE, only a repaint.
            window->width = event.data1;
            window->height = std::max(event.data2 - window->menuHeight, 0);
            QueueMessage(window, WM_SIZE, SIZE_RESTORED, MakeLParam(window->width, window->height));
        }
        InvalidateRect(window, nullptr, false);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!window->coversDesktop) {
            window->x = event.data1;
            window->y = event.data2;
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ChangeFocus(window, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Clears the focus only while it is still in this window; if another window gained it
        // first, that gain stands.
        if (GetFocus() && TopLevelOf(GetFocus()) == window) {
            ChangeFocus(nullptr, true);
        }
        break;
    default:
        break;
    }
}

} // namespace

void TranslatePendingEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            TranslateMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel);
            break;
        case SDL_TEXTINPUT:
            TranslateText(event.text);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_QUIT:
            // A quit request becomes an ordinary WM_CLOSE, so the window decides how to end.
            PostCloseToOldestWindow();
            break;
        default:
            break;
        }
    }
}

bool PostCloseToOldestWindow()
{
    // Takes the first window without a parent in AllWindows' order; false means there was none to
    // ask.
    for (HWND window : AllWindows()) {
        if (!window->parent) {
            QueueMessage(window, WM_CLOSE, 0, 0);
            return true;
        }
    }
    return false;
}

void ForgetKeyState()
{
    // No up messages are sent. A later release of such a key finds it Up, and TranslateKey works
    // out its kind afresh.
    std::fill(std::begin(heldKeys), std::end(heldKeys), KeyKind::Up);
    mouseButtons = 0;
}

short GetKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= keyCount) {
        return 0;
    }
    // Only the high bit is given, which makes a held key negative as a short; there is no toggle
    // state. The answer is as of the last translated event, not of the keyboard at this moment.
    return IsHeld(virtualKey) ? short(0x8000) : short(0);
}
