#include "platform/app/Application.h"

#include "platform/app/ModalLoop.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/Paint.h"
#include "platform/os/PerformanceCounter.h"

#include <cstdio>

namespace
{

Application* registered = nullptr;

// The performance counter's seconds, which a test's manual clock moves.
double CounterSeconds()
{
    int64_t count = 0;
    int64_t frequency = 0;
    if (!QueryPerformanceCounter(count) || !QueryPerformanceFrequency(frequency) || frequency <= 0)
        return 0.0;
    return double(count) / double(frequency);
}

// A key, a typed character, a click, a pointer move or a wheel turn.
bool IsInput(UINT message)
{
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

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
    lastInput = CounterSeconds();
    if (!InitInstance()) {
        if (!quit) {
            quitCode = 1;
        }
        return ExitInstance();
    }
    while (RunOnce()) {
    }
    return ExitInstance();
}

bool Application::RunOnce()
{
    if (quit || !PumpMessagesOnce()) {
        return false;
    }
    WaitForIdlePeriod();
    if (quit) {
        return false;
    }
    if (!OnIdle(idleCount++)) {
        WaitMessage();
    }
    return true;
}

int Application::RunPaced(double seconds)
{
    const double end = CounterSeconds() + seconds;
    int frames = 0;
    while (CounterSeconds() < end && RunOnce()) {
        ++frames;
    }
    return quit ? -1 : frames;
}

void Application::WaitForIdlePeriod()
{
    using Clock = std::chrono::steady_clock;
    for (double period = IdlePeriod(); period > 0.0 && !quit; period = IdlePeriod()) {
        auto deadline = lastIdle + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        if (!WaitMessageUntil(deadline)) {
            break;
        }
        PumpMessagesOnce();
    }
    lastIdle = Clock::now();
}

double Application::SecondsSinceInput() const
{
    return CounterSeconds() - lastInput;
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
    // A close waits for the nested loops to end: it would take down windows that their callers still use.
    if (message.message == WM_CLOSE && IsInModalLoop()) {
        PostMessage(message.window, message.message, message.wParam, message.lParam);
        return false;
    }
    DispatchMessage(message);
    // A paint does not end the idle phase: the count keeps rising across the paints of idle frames.
    if (message.message != WM_PAINT) {
        idleCount = 0;
    }
    // Only the user's keys, clicks and moves: the editor's overlay posts itself a message every frame.
    if (IsInput(message.message)) {
        lastInput = CounterSeconds();
    }
    return true;
}

bool Application::PumpMessagesOnce()
{
    while (!quit && DispatchOne()) {
    }
    return !quit;
}

bool Application::RunFrames(int count, HWND undrawn)
{
    for (int frame = 0; frame < count && PumpMessagesOnce(); ++frame) {
        OnIdle(idleCount++);
        if (undrawn) {
            ValidateRect(undrawn, nullptr);
        }
    }
    return PumpMessagesOnce();
}

void Application::ForgetQuit()
{
    mainWindow = nullptr;
    idleCount = 0;
    quit = false;
    quitCode = 0;
    lastInput = CounterSeconds();
}
