#include "platform/app/ModalLoop.h"

#include "platform/app/Application.h"
#include "platform/app/FrameWnd.h"

#include <chrono>
#include <thread>

namespace
{

int modalDepth = 0;

} // namespace

void RunModalLoop(const std::function<bool()>& done)
{
    Application* application = Application::Instance();
    ++modalDepth;
    while (!done() && application && !application->HasQuit()) {
        if (!application->PumpMessagesOnce()) {
            break;
        }
        CFrameWnd::RepaintActiveFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    --modalDepth;
}

bool IsInModalLoop()
{
    return modalDepth > 0;
}
