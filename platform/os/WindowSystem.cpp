#include "platform/os/OsWindow.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{

int state = 0; // of the window system: 0 not tried, 1 running, -1 failed

bool InitVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        return true;
    }
    std::fprintf(stderr, "window system: no video (%s)\n", SDL_GetError());
    if (std::getenv("SDL_VIDEODRIVER")) {
        return false;
    }
    // No display: run headless rather than not at all.
    for (const char* driver : {"offscreen", "dummy"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            std::fprintf(stderr, "window system: running with the %s video driver\n", driver);
            return true;
        }
    }
    return false;
}

using DisplayErrorHandler = int (*)(void* display);

[[noreturn]] int OnDisplayLost(void*)
{
    EndWithLastWords("***ERROR: the connection to the display was lost: the process ends\n", DISPLAY_LOST_EXIT_CODE);
}

// Xlib ends the process with status 1 when the X server goes away, the missing archive's status, and nothing
// reaches the log: the process ends with a line and a status of its own instead. The library is the one SDL
// loaded, reached without linking it.
void WatchDisplayConnection()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0) {
        return;
    }
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) {
        return;
    }
    using SetHandler = DisplayErrorHandler (*)(DisplayErrorHandler);
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(x11, "XSetIOErrorHandler"))) {
        setHandler(OnDisplayLost);
    }
    dlclose(x11);
}

} // namespace

bool StartWindowSystem()
{
    if (state == 0) {
        // Our own handlers turn SIGTERM/SIGINT into WM_CLOSE; the loop, not SDL, decides when to quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        InstallCloseSignals();
        state = InitVideo() ? 1 : -1;
        if (state == 1) {
            WatchDisplayConnection();
        }
    }
    return state == 1;
}

bool StopWindowSystem()
{
    if (!AllWindows().empty()) {
        return false;
    }
    if (state == 1) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    state = 0;
    return true;
}
