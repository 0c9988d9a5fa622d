/*
 * Gives the window-system tests a window whose procedure puts its messages into one list, shared
 * by all windows made here. PumpAndTake dispatches what is queued, which fills the list, and then
 * hands it over and leaves it empty for the next step.
 */
#include "tests/platform/RecordingWindow.h"

#include "platform/os/MessageQueue.h"
#include "platform/os/Window.h"

#include <algorithm>
#include <string>

namespace
{

LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorded().push_back(RecordedMessage{window, message, wParam, lParam});
    if (message == WM_ERASEBKGND) {
        // Says that the background is dealt with, so the default procedure doesn't handle it.
        return 1;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

std::vector<RecordedMessage>& Recorded()
{
    static std::vector<RecordedMessage> recorded;
    return recorded;
}

HWND CreateRecordingWindow(int width, int height, unsigned classStyle)
{
    // The style belongs to the class, so each style needs a class name of its own.
    std::string className = "Recording Window " + std::to_string(classStyle);
    RegisterWindowClass(WindowClass{className.c_str(), classStyle, RecordingProcedure, StockBrush::Black});
    HWND window = CreateWindowEx(0, className.c_str(), "test", WS_POPUP, 0, 0, width, height, nullptr);
    ShowWindow(window, SW_SHOW);
    SetFocus(window);
    PumpAndTake();
    return window;
}

std::vector<RecordedMessage> PumpAndTake()
{
    MSG message;
    while (PeekMessage(message, true)) {
        // A quit message is taken off the queue but has no window to go to.
        if (message.message != WM_QUIT) {
            DispatchMessage(message);
        }
    }
    std::vector<RecordedMessage> taken;
    taken.swap(Recorded());
    return taken;
}

std::vector<RecordedMessage> PumpAndTake(std::initializer_list<UINT> kinds)
{
    std::vector<RecordedMessage> taken = PumpAndTake();
    std::erase_if(taken, [kinds](const RecordedMessage& recorded) {
        return std::find(kinds.begin(), kinds.end(), recorded.message) == kinds.end();
    });
    return taken;
}
