#pragma once

#include "platform/os/WindowTypes.h"

class Object;

// The editor as start-up, the idle call and the play state see it: it makes the frame of the windowed start,
// reads its control panel between frames and keeps the objects browser. The editor attaches one at start-up;
// without it the game starts full screen and has no browser.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    // Makes and shows the frame whose client area is the render size, or as much of it as the screen holds
    // below the frame's menu bar, with the render window as its child; the frame's window, or null.
    virtual HWND CreateFrame(int width, int height) = 0;
    // After the shutdown: the frame and its windows go, as they go with the process.
    virtual void DestroyFrame() = 0;
    // The control panel's speed, pause switch, physics switch and the game time of a single step asked for
    // (0 when none is); false while no panel exists.
    virtual bool ReadControlPanel(float& speed, bool& paused, bool& physics, float& stepTime) = 0;
    // Seconds between frames while the panel holds the game (0 when it does not): its frames wait for the
    // developer.
    virtual double FramePeriod() = 0;
    // The frame step ran (ran true) or skipped an update: a requested single step is used up only by one
    // that ran.
    virtual void OnFrameStep(bool ran) = 0;
    // The player leaves the level on purpose: a hold of the control panel is let go, so that the way out runs.
    virtual void ReleaseHold() = 0;

    // The objects browser over the Cast, which the play state keeps from its Init to its Exit: made hidden
    // and filled, shown on request, filled again after the Cast changed, closed with its dialogs.
    virtual void OpenObjectsBrowser() = 0;
    virtual void CloseObjectsBrowser() = 0;
    virtual void ShowObjectsBrowser() = 0;
    virtual void FillObjectsBrowser() = 0;
    virtual void SelectInObjectsBrowser(Object* object) = 0;
    // The object is about to go: its settings dialogs and those opened from them close.
    virtual void CloseObjectSettings(Object* object) = 0;
    // A command changed the object's settings (every object's when null): its open dialogs show them.
    virtual void RefreshObjectSettings(Object* object) = 0;
};

void SetEditorHost(EditorHost* host);
EditorHost* GetEditorHost();
