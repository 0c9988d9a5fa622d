#include "platform/os/MessageQueue.h"

#include "platform/os/Messages.h"
#include "platform/os/OsWindow.h"
#include "platform/os/ProcessSignals.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <thread>

namespace
{

std::deque<MSG>& Queue()
{
    static std::deque<MSG> queue;
    return queue;
}

bool quitPending = false;
int quitCode = 0;

void Gather()
{
    if (StartWindowSystem()) {
        TranslatePendingEvents();
    }
    // A close signal that comes before the first window waits for it.
    if (CloseSignalPending() && PostCloseToOldestWindow()) {
        TakeCloseSignal();
    }
    // A window destroyed from outside ends the program as its close box would, with the lost display's status.
    if (TakeWindowLoss()) {
        StartShutdownDeadline();
        PostCloseToOldestWindow();
    }
}

int ExitCodeOf(int code)
{
    if (!WasWindowLost()) {
        return code;
    }
    WriteLastWords("***ERROR: a window of the program was destroyed from outside: the process ends\n");
    return DISPLAY_LOST_EXIT_CODE;
}

HWND PendingPaint()
{
    for (HWND window : AllWindows()) {
        if (window->paintPending) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Queue().push_back(MSG{window, message, wParam, lParam});
}

void DropMessagesFor(HWND window)
{
    std::erase_if(Queue(), [window](const MSG& message) { return message.window == window; });
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !IsLiveWindow(window)) {
        return false;
    }
    QueueMessage(window, message, wParam, lParam);
    return true;
}

void PostQuitMessage(int exitCode)
{
    quitPending = true;
    quitCode = exitCode;
}

bool PeekMessage(MSG& message, bool remove)
{
    Gather();
    if (!Queue().empty()) {
        message = Queue().front();
        if (remove) {
            Queue().pop_front();
        }
        return true;
    }
    if (quitPending) {
        message = MSG{nullptr, WM_QUIT, WPARAM(remove ? ExitCodeOf(quitCode) : quitCode), 0};
        quitPending = !remove;
        return true;
    }
    if (HWND window = PendingPaint()) {
        message = MSG{window, WM_PAINT, 0, 0};
        // Handing the paint out consumes it, so a procedure that never validates cannot spin the loop.
        if (remove) {
            window->paintPending = false;
        }
        return true;
    }
    return false;
}

void WaitMessage()
{
    MSG message;
    while (!PeekMessage(message, false)) {
        // Short waits, so a close signal is noticed while no event arrives.
        if (StartWindowSystem()) {
            SDL_WaitEventTimeout(nullptr, 20);
        } else {
            SDL_Delay(20);
        }
    }
}

bool WaitMessageUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    // Paints do not count: they follow the frames, which is what the caller waits for.
    auto waiting = [] {
        Gather();
        return !Queue().empty() || quitPending;
    };
    while (!waiting()) {
        auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            // The last part of a millisecond is slept exactly, so paced frames keep their rate.
            std::this_thread::sleep_until(deadline);
            return waiting();
        }
        int wait = int(std::min<milliseconds::rep>(left.count(), 20));
        if (StartWindowSystem()) {
            SDL_WaitEventTimeout(nullptr, wait);
        } else {
            SDL_Delay(Uint32(wait));
        }
    }
    return true;
}

bool IsMessageWaiting(UINT message)
{
    Gather();
    return std::any_of(Queue().begin(), Queue().end(),
                       [message](const MSG& queued) { return queued.message == message; });
}

LRESULT DispatchMessage(const MSG& message)
{
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}
