#include "platform/os/MessageBox.h"

#include "platform/os/ChildProgram.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

MessageBoxHook messageBoxHook;

// The program that shows a box on the screen, beside the game's own executable.
const char* const HELPER_NAME = "dunmarrow-box";
constexpr Uint32 WAIT_STEP_MS = 20;
// This many characters of the box's font fit across the smallest screen.
constexpr size_t BOX_COLUMNS = 60;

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

std::string& ChosenHelper()
{
    static std::string chosen;
    return chosen;
}

std::string HelperPath()
{
    if (!ChosenHelper().empty())
        return ChosenHelper();
    char executable[4096];
    ssize_t length = readlink("/proc/self/exe", executable, sizeof(executable) - 1);
    if (length <= 0)
        return "";
    std::string path(executable, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + HELPER_NAME;
}

// One line of the text in lines of at most BOX_COLUMNS characters, broken at blanks; a longer word is cut.
std::string WrapLine(const std::string& line)
{
    std::string wrapped;
    size_t lineStart = 0;
    for (size_t at = 0; at <= line.size();) {
        size_t end = std::min(line.find(' ', at), line.size());
        std::string word = line.substr(at, end - at);
        at = end + 1;
        for (;;) {
            size_t room = BOX_COLUMNS - (wrapped.size() - lineStart);
            size_t blank = wrapped.size() > lineStart ? 1 : 0;
            if (word.size() + blank <= room) {
                wrapped += std::string(blank, ' ') + word;
                break;
            }
            if (blank == 0) { // a word longer than a line
                wrapped += word.substr(0, BOX_COLUMNS);
                word.erase(0, BOX_COLUMNS);
            }
            wrapped += '\n';
            lineStart = wrapped.size();
        }
    }
    return wrapped;
}

// The box does not wrap its text itself: each of its lines is wrapped to fit the screen.
std::string WrapText(const std::string& text)
{
    std::string wrapped;
    for (size_t at = 0; at <= text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        wrapped += WrapLine(text.substr(at, end - at));
        if (end < text.size())
            wrapped += '\n';
        at = end + 1;
    }
    return wrapped;
}

// Ends the box, through a handle that cannot reach another process that has taken its number since.
void EndBox(int handle)
{
    if (handle >= 0)
        syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
}

// The box is a process of its own, so that the game waits for it in a loop that a close ends: the box goes and
// the close is handled. The helper dies with the game, whose process number it is given. False when the box
// could not be shown or a close ended it.
bool ShowOnScreen(const char* caption, const char* text)
{
    std::string helper = HelperPath();
    if (helper.empty() || access(helper.c_str(), X_OK) != 0)
        return false;
    std::string name = HELPER_NAME;
    std::string captionText = caption;
    std::string boxText = WrapText(text);
    std::string game = std::to_string(getpid());
    char* arguments[] = {name.data(), captionText.data(), boxText.data(), game.data(), nullptr};
    pid_t box = 0;
    if (StartChildProgram(box, helper.c_str(), arguments, false) != 0)
        return false;
    int handle = int(syscall(SYS_pidfd_open, box, 0));
    bool closed = false;
    int status = 0;
    // Only the box's own status says it was closed with its button: a box whose end cannot be waited for (a
    // parent that ignores SIGCHLD has children reaped unseen) counts as not shown, and is ended.
    for (pid_t ended = 0; ended != box;) {
        ended = waitpid(box, &status, WNOHANG);
        if (ended < 0 && errno != EINTR) {
            EndBox(handle);
            closed = true;
            break;
        }
        if (ended == 0) {
            if (!closed && IsCloseWaiting()) {
                EndBox(handle);
                closed = true;
            }
            SDL_Delay(WAIT_STEP_MS);
        }
    }
    if (handle >= 0)
        close(handle);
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

void SetMessageBoxHelper(const char* path)
{
    ChosenHelper() = path ? path : "";
}
