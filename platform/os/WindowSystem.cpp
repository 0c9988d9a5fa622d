#include "platform/os/OsWindow.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace
{

volatile sig_atomic_t closeSignal = 0;

// A signal that follows the first waits for the shutdown the first began: timeout sends one to the program and
// one to its group. SIGKILL is the way to end it at once.
void OnCloseSignal(int)
{
    closeSignal = 1;
    EndMessageBoxOnSignal();
}

void InstallCloseSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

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

} // namespace

bool StartWindowSystem()
{
    static int state = 0; // 0 not tried, 1 running, -1 failed
    if (state == 0) {
        // Our own handlers turn SIGTERM/SIGINT into WM_CLOSE; the loop, not SDL, decides when to quit.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        InstallCloseSignals();
        state = InitVideo() ? 1 : -1;
    }
    return state == 1;
}

bool CloseSignalPending()
{
    return closeSignal != 0;
}

bool TakeCloseSignal()
{
    if (!closeSignal) {
        return false;
    }
    closeSignal = 0;
    return true;
}
