#pragma once

#include "platform/app/Application.h"

class InputMapperDefault;

// The application object: InitInstance brings every engine service up in a fixed order and enters the
// first game state; each OnIdle is one frame. Closing the render window runs Shutdown, whose quit code 123
// becomes the exit code.
class CAmbrelApp : public Application
{
public:
    bool InitInstance() override;
    bool OnIdle(long count) override;
    // A state that waits for the player runs at most 30 frames a second.
    double IdlePeriod() override;

private:
    static void LogBanner();
    static void LogProcessor();
};

extern CAmbrelApp theApp;

// The mapper of the mouse and keyboard channels, registered first; owned here.
extern InputMapperDefault* defaultInputMapper;

// Takes the services down in order, once; run by the render window's WM_CLOSE.
void Shutdown();
// The editor frame's end: the shutdown, and the quit code the render window's close would post.
void ShutdownFromFrame();
