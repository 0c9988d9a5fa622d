/*
 * Feeds made-up keyboard, text, mouse and window events into SDL's queue, where they wait to be
 * read like real ones. Each function starts the window system if need be, fills in a zeroed event
 * addressed to the top-level SDL window and pushes it. Button events take their place from the
 * last synthetic move, so the move has to come first.
 */
#include "platform/os/SyntheticInput.h"

#include "platform/os/OsWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace
{

// In SDL window coordinates and shared by all windows.
POINT lastPosition;

Uint32 SdlIdOf(HWND window)
{
    HWND top = TopLevelOf(window);
    // 0 stands for no window in SDL.
    return (top && top->sdl) ? SDL_GetWindowID(top->sdl) : 0;
}

bool PushKey(HWND window, const char* keyName, Uint32 type, bool repeat)
{
    // Takes SDL's own key names, such as "Return"; an unknown one fails before the window system
    // is started.
    SDL_Scancode scancode = SDL_GetScancodeFromName(keyName);
    if (scancode == SDL_SCANCODE_UNKNOWN || !StartWindowSystem()) {
        return false;
    }
    SDL_Event event = {};
    event.type = type;
    event.key.windowID = SdlIdOf(window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    // SDL returns 0 when an event filter drops the event and a negative value on error, so both
    // count as failure.
    return SDL_PushEvent(&event) == 1;
}

POINT InSdlWindow(HWND window, int x, int y)
{
    HWND top = TopLevelOf(window);
    // Adds up the offsets of the child windows and stops at the window without a parent, whose own
    // position is left out. Point (3, 4) in a child at (10, 20) of its top-level window becomes
    // (13, 24).
    for (HWND w = window; w && w->parent; w = w->parent) {
        x += w->x;
        y += w->y;
    }
    return top ? SdlFromClient(top, x, y) : POINT{x, y};
}

void PushWindowEvent(HWND window, SDL_WindowEventID id)
{
    if (!StartWindowSystem()) {
        return;
    }
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlIdOf(window);
    event.window.event = id;
    SDL_PushEvent(&event);
}

} // namespace

bool SyntheticKeyDown(HWND window, const char* keyName)
{
    return PushKey(window, keyName, SDL_KEYDOWN, false);
}

bool SyntheticKeyRepeat(HWND window, const char* keyName)
{
    return PushKey(window, keyName, SDL_KEYDOWN, true);
}

bool SyntheticKeyUp(HWND window, const char* keyName)
{
    return PushKey(window, keyName, SDL_KEYUP, false);
}

void SyntheticText(HWND window, const char* text)
{
    if (!StartWindowSystem()) {
        return;
    }
    // One event holds 31 bytes: a longer text goes in pieces, none of them splitting a character.
    const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t length = strlen(text); length > 0;) {
        size_t piece = std::min(length, room);
        // Steps back while the next piece would begin with a UTF-8 continuation byte. With 30
        // ASCII bytes and one two-byte character, the piece shrinks from 31 to 30 and the
        // character goes into the second event.
        while (piece < length && (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80)
            --piece;
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SdlIdOf(window);
        // The event was zeroed and at most 31 bytes are copied, so the text stays terminated.
        memcpy(event.text.text, text, piece);
        SDL_PushEvent(&event);
        text += piece;
        length -= piece;
    }
}

void SyntheticMouseMove(HWND window, int x, int y)
{
    if (!StartWindowSystem()) {
        return;
    }
    POINT position = InSdlWindow(window, x, y);
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SdlIdOf(window);
    event.motion.x = position.x;
    event.motion.y = position.y;
    // Relative to the previous synthetic move, even if that one went to another window. The real
    // mouse does not enter into it.
    event.motion.xrel = position.x - lastPosition.x;
    event.motion.yrel = position.y - lastPosition.y;
    lastPosition = position;
    SDL_PushEvent(&event);
}

void SyntheticMouseButton(HWND window, SyntheticButton button, bool down, int clicks)
{
    if (!StartWindowSystem()) {
        return;
    }
    SDL_Event event = {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlIdOf(window);
    event.button.button = button == SyntheticButton::Left     ? SDL_BUTTON_LEFT
                          : button == SyntheticButton::Middle ? SDL_BUTTON_MIDDLE
                                                              : SDL_BUTTON_RIGHT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = Uint8(clicks);
    // A button has no position of its own here: window only selects the addressee.
    event.button.x = lastPosition.x;
    event.button.y = lastPosition.y;
    SDL_PushEvent(&event);
}

void SyntheticWheel(HWND window, float notches)
{
    if (!StartWindowSystem()) {
        return;
    }
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SdlIdOf(window);
    // The whole notches are cut towards zero: 1.5 gives 1 and -0.5 gives 0, while preciseY keeps
    // the fraction.
    event.wheel.y = int(notches);
    event.wheel.preciseY = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

void SyntheticCloseRequest(HWND window)
{
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
}

void SyntheticFocus(HWND window, bool gained)
{
    PushWindowEvent(window, gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}
