#pragma once

#include "platform/os/WindowTypes.h"

// The editor as start-up and the idle call see it: it makes the frame of the windowed start and reads its
// control panel between frames. The editor attaches one at start-up; without it the game starts full screen.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    // Makes and shows the frame whose client area is the render size, with the render window as its
    // child; the frame's window, or null.
    virtual HWND CreateFrame(int width, int height) = 0;
    // The control panel's speed, pause switch and physics switch; false while no panel exists.
    virtual bool ReadControlPanel(float& speed, bool& paused, bool& physics) = 0;
    // The frame step ran (ran true) or skipped an update: a requested single step is used up only by one
    // that ran.
    virtual void OnFrameStep(bool ran) = 0;
};

void SetEditorHost(EditorHost* host);
EditorHost* GetEditorHost();
