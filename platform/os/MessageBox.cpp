#include "platform/os/MessageBox.h"

#include "platform/os/OsWindow.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{

MessageBoxHook messageBoxHook;

// The X11 box runs in a helper process that the library forks and waits for. The helper's pid reaches us
// through a page both processes share, so that a close signal can end the helper and with it the box.
struct BoxHelper {
    std::atomic<pid_t> pid;
    std::atomic<bool> closing;
};

std::atomic<BoxHelper*> openBox = nullptr;
pid_t boxOwner = 0;

BoxHelper* SharedRecord()
{
    static void* page = mmap(nullptr, sizeof(BoxHelper), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : new (page) BoxHelper{};
}

void LeaveAtOnce()
{
    _exit(1);
}

// Runs in each child forked while a box is open: the helper dies with the game, and an X I/O error, which
// calls exit(), ends it without running the game's exit handlers and destructors in this copy.
void OnHelperForked()
{
    BoxHelper* helper = openBox.load();
    if (!helper) {
        return;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxOwner) {
        _exit(1);
    }
    std::atexit(LeaveAtOnce);
    helper->pid = getpid();
    if (helper->closing) {
        _exit(1);
    }
}

bool IsHeadlessDriver(const char* driver)
{
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool IsHeadless()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessDriver(SDL_getenv("SDL_VIDEODRIVER")))
        return true;
    return !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
}

// False when the box could not be shown or a close signal ended it.
bool ShowOnScreen(const char* caption, const char* text)
{
    static bool watched = pthread_atfork(nullptr, nullptr, OnHelperForked) == 0;
    BoxHelper* helper = SharedRecord();
    if (!watched || !helper) {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0;
    }
    boxOwner = getpid();
    openBox = helper;
    // A signal from here on finds the open box; one that came before is seen here.
    bool shown =
        !CloseSignalPending() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0;
    openBox = nullptr;
    return shown && !helper->closing;
}

} // namespace

void ShowMessageBox(const char* caption, const char* text)
{
    if (messageBoxHook) {
        messageBoxHook(caption, text);
        return;
    }
    if (!IsHeadless() && ShowOnScreen(caption, text))
        return;
    fprintf(stderr, "%s: %s\n", caption, text);
}

void EndMessageBoxOnSignal()
{
    BoxHelper* helper = openBox.load();
    if (!helper) {
        return;
    }
    helper->closing = true;
    pid_t pid = helper->pid.load();
    if (pid > 0) {
        kill(pid, SIGKILL);
    }
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    messageBoxHook = std::move(hook);
}
