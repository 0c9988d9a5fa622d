#include "platform/app/ModalLoop.h"

#include "platform/app/Application.h"
#include "platform/app/FrameWnd.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{

int modalDepth = 0;
std::function<void()> nextDriver;

// The program's close (its window's close box, a close signal, a window destroyed from outside) ends every
// nested loop, then waits in the queue for the main loop, where it shuts the program down.
bool IsCloseWaiting()
{
    return IsMessageWaiting(WM_CLOSE);
}

} // namespace

void RunModalLoop(const std::function<bool()>& done)
{
    Application* application = Application::Instance();
    ++modalDepth;
    if (std::function<void()> driver = std::move(nextDriver)) {
        nextDriver = nullptr;
        driver();
        if (!done() && !IsCloseWaiting()) {
            std::fprintf(stderr, "modal loop: the driver left its window open\n");
        }
    } else {
        while (!done() && application && !application->HasQuit() && !IsCloseWaiting() && RunModalPass()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    --modalDepth;
}

bool IsInModalLoop()
{
    return modalDepth > 0;
}

void DriveNextModalLoop(std::function<void()> driver)
{
    nextDriver = std::move(driver);
}

bool RunModalPass()
{
    Application* application = Application::Instance();
    if (!application || IsCloseWaiting() || !application->PumpMessagesOnce()) {
        return false;
    }
    CFrameWnd::RepaintActiveFrame();
    return !IsCloseWaiting();
}
