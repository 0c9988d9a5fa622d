/*
 * Keeps one hook for the process and calls it with the window that owns the given SDL window.
 */
#include "platform/os/PresentHook.h"

#include "platform/os/OsWindow.h"
#include "platform/os/SdlWindow.h"

#include <utility>

namespace
{

PresentHook& Hook()
{
    // Built at first use, so static initialisers may already set it.
    static PresentHook hook;
    return hook;
}

} // namespace

void SetPresentHook(PresentHook hook)
{
    Hook() = std::move(hook);
}

void RunPresentHook(SDL_Window* sdl)
{
    if (!Hook() || !sdl) {
        return;
    }
    for (HWND window : AllWindows()) {
        if (window->sdl == sdl) {
            Hook()(window);
            return;
        }
    }
}
