#include "platform/app/Application.h"

#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"

#include <cstdio>
#include <thread>

namespace
{

Application* registered = nullptr;

} // namespace

Application::Application()
{
    if (registered) {
        std::fprintf(stderr, "application: a second application object replaces the first\n");
    }
    registered = this;
}

Application::~Application()
{
    if (registered == this) {
        registered = nullptr;
    }
}

Application* Application::Instance()
{
    return registered;
}

bool Application::InitInstance()
{
    return true;
}

bool Application::OnIdle(long)
{
    return false;
}

int Application::ExitInstance()
{
    return quitCode;
}

int Application::Run()
{
    if (!InitInstance()) {
        if (!quit) {
            quitCode = 1;
        }
        return ExitInstance();
    }
    while (!quit) {
        if (!PumpMessagesOnce()) {
            break;
        }
        WaitForIdlePeriod();
        if (!OnIdle(idleCount++)) {
            WaitMessage();
        }
    }
    return ExitInstance();
}

void Application::WaitForIdlePeriod()
{
    double period = IdlePeriod();
    if (period > 0.0) {
        using Clock = std::chrono::steady_clock;
        std::this_thread::sleep_until(
            lastIdle + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period)));
    }
    lastIdle = std::chrono::steady_clock::now();
}

bool Application::DispatchOne()
{
    MSG message;
    if (!PeekMessage(message, true)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        quit = true;
        quitCode = int(message.wParam);
        return false;
    }
    DispatchMessage(message);
    // A paint does not end the idle phase: the count keeps rising across the paints of idle frames.
    if (message.message != WM_PAINT) {
        idleCount = 0;
    }
    return true;
}

bool Application::PumpMessagesOnce()
{
    while (!quit && DispatchOne()) {
    }
    return !quit;
}

bool Application::RunFrames(int count)
{
    for (int frame = 0; frame < count && PumpMessagesOnce(); ++frame) {
        OnIdle(idleCount++);
    }
    return PumpMessagesOnce();
}
