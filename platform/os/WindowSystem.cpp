#include "platform/os/OsWindow.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <vector>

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

using DisplayErrorHandler = int (*)(Display* display);
using RequestErrorHandler = int (*)(Display* display, XErrorEvent* error);

RequestErrorHandler nextErrorHandler = nullptr;
// 0 while our windows stand, 1 once one was destroyed from outside, 2 once the close for it was posted.
int windowLoss = 0;
// The X windows the program made.
std::vector<XID> programWindows;

[[noreturn]] int OnDisplayLost(Display*)
{
    EndWithLastWords("***ERROR: the connection to the display was lost: the process ends\n", DISPLAY_LOST_EXIT_CODE);
}

// A window of ours destroyed from outside (xkill, a window manager that died with it) answers every later request
// with an error: a BadWindow or BadDrawable about one of the program's windows is taken as that loss. From then
// on every BadWindow and BadDrawable is ignored while the program shuts down, whatever window it names: requests
// about a destroyed tree name windows read from replies that failed (SDL asks for a parent it could not get).
// Every other error goes on to SDL's handler, which ends in Xlib's.
int OnRequestError(Display* display, XErrorEvent* error)
{
    bool aboutAWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (aboutAWindow &&
        std::find(programWindows.begin(), programWindows.end(), error->resourceid) != programWindows.end())
        windowLoss = std::max(windowLoss, 1);
    if (aboutAWindow && windowLoss > 0)
        return 0;
    return nextErrorHandler ? nextErrorHandler(display, error) : 0;
}

// Xlib ends the process with status 1, the missing archive's status, and nothing reaches the log, both when the
// X server goes away and when a request fails: a lost display ends the process with a line and a status of its
// own, and a destroyed window ends it in order with the same. The library is the one SDL loaded, reached
// without linking it.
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
    using SetRequestHandler = RequestErrorHandler (*)(RequestErrorHandler);
    if (auto setHandler = reinterpret_cast<SetRequestHandler>(dlsym(x11, "XSetErrorHandler"))) {
        nextErrorHandler = setHandler(OnRequestError);
    }
    dlclose(x11);
}

} // namespace

void NoteProgramWindow(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        programWindows.push_back(info.info.x11.window);
}

bool TakeWindowLoss()
{
    if (windowLoss != 1) {
        return false;
    }
    windowLoss = 2;
    return true;
}

bool WasWindowLost()
{
    return windowLoss > 0;
}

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
