#pragma once

#include "platform/os/WindowTypes.h"

#include <chrono>

// The application object: one global instance, made during static initialisation, registers itself;
// main runs it. Run calls InitInstance once, then loops: the queued messages are dispatched, and while the
// queue is empty OnIdle is called with a count that rises until a message arrives. The loop ends on WM_QUIT,
// whose code ExitInstance returns as the process exit code.

class Application
{
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application object, or null.
    static Application* Instance();

    // False ends the program at once with exit code 1.
    virtual bool InitInstance();
    // True asks for another call while the queue stays empty; false waits for the next message.
    virtual bool OnIdle(long count);
    // The process exit code: by default the quit message's code.
    virtual int ExitInstance();
    // The shortest time in seconds from one idle call of Run to the next; 0 (the default) runs them back to
    // back. Messages that arrive meanwhile are handled at once, and the period is asked for again after them. The
    // test seam's RunFrames never waits, so the tests and the benchmarks drive unpaced frames.
    virtual double IdlePeriod() { return 0.0; }
    // Seconds since the last key, click or pointer move was handled, on the performance counter.
    double SecondsSinceInput() const;

    int Run();

    HWND GetMainWindow() const { return mainWindow; }
    void SetMainWindow(HWND window) { mainWindow = window; }
    int GetQuitCode() const { return quitCode; }
    bool HasQuit() const { return quit; }

    // Test seam: the loop one step at a time.
    // Dispatches every message waiting, WM_PAINT included; false once WM_QUIT has arrived. Inside a modal loop it
    // stops at a WM_CLOSE, which stays queued for the main loop.
    bool PumpMessagesOnce();
    // Runs count idle calls, each after the messages waiting before it, then dispatches what the last one
    // left waiting (its paint); false once WM_QUIT has arrived. The paints they ask of the window undrawn, when
    // one is given, are taken back: those frames run without being drawn.
    bool RunFrames(int count, HWND undrawn = nullptr);
    // Run's loop, paced by IdlePeriod, for about the seconds given: for benchmarks of the game at rest. The idle
    // calls it made, or -1 once WM_QUIT has arrived.
    int RunPaced(double seconds);
    // Forgets the quit message and the main window, so that a new InitInstance runs the loop again; the last
    // input counts from now, as at the start of Run.
    void ForgetQuit();

private:
    bool DispatchOne();
    // One pass of Run's loop; false once it is to end.
    bool RunOnce();
    void WaitForIdlePeriod();

    HWND mainWindow = nullptr;
    long idleCount = 0;
    std::chrono::steady_clock::time_point lastIdle;
    double lastInput = 0.0; // the performance counter's seconds
    bool quit = false;
    int quitCode = 0;
};
