#include "platform/os/MessageBox.h"

#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

MessageBoxHook messageBoxHook;

// The program that shows a box on the screen, beside the game's own executable.
const char* const HELPER_NAME = "dunmarrow-box";
constexpr Uint32 WAIT_STEP_MS = 20;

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

// A close signal, or a close of a window (which stays queued for the loop that handles it).
bool IsCloseWaiting()
{
    return CloseSignalPending() || IsMessageWaiting(WM_CLOSE);
}

std::string HelperPath()
{
    char executable[4096];
    ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    if (length <= 0)
        return "";
    std::string path(executable, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + HELPER_NAME;
}

// The box is a process of its own, so that the game waits for it in a loop that a close ends: the box goes and
// the close is handled. The helper dies with the game. False when the box could not be shown or a close ended it.
bool ShowOnScreen(const char* caption, const char* text)
{
    std::string helper = HelperPath();
    if (helper.empty() || access(helper.c_str(), X_OK) != 0)
        return false;
    pid_t game = getpid();
    pid_t box = fork();
    if (box == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        ResetIgnoredSignals();
        if (getppid() == game)
            execl(helper.c_str(), HELPER_NAME, caption, text, static_cast<char*>(nullptr));
        _exit(1);
    }
    if (box < 0)
        return false;
    bool closed = false;
    int status = 0;
    // Only the box's own status says it was closed with its button: a box whose end cannot be waited for (a
    // parent that ignores SIGCHLD has children reaped unseen) counts as not shown.
    for (pid_t ended = 0; ended != box;) {
        ended = waitpid(box, &status, WNOHANG);
        if (ended < 0 && errno != EINTR)
            return false;
        if (ended == 0) {
            if (!closed && IsCloseWaiting()) {
                kill(box, SIGKILL);
                closed = true;
            }
            SDL_Delay(WAIT_STEP_MS);
        }
    }
    return !closed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void ShowMessageBox(const char* caption, const char* text)
{
    if (messageBoxHook) {
        messageBoxHook(caption, text);
        return;
    }
    if (!IsHeadless() && !IsCloseWaiting() && ShowOnScreen(caption, text))
        return;
    fprintf(stderr, "%s: %s\n", caption, text);
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    messageBoxHook = std::move(hook);
}
