#pragma once

#include "engine/DebugListener.h"

#include <memory>

class CMessageWindow;
class CWatchesWindow;

// The editor's windows onto the log: made hidden when Debug starts, fed with every line and watch change
// from then on, whether or not the editor frame exists; the frame's menu shows them.
class DebugWindows : public DebugListener
{
public:
    // Made on first use and kept to the end of the process, so a line logged at exit still has a window.
    static DebugWindows* Instance();

    void OnDebugInit() override;
    void OnLogLine(const char* text) override;
    int OnWatchGroup(const char* group) override;
    void OnRefreshWatches() override;

    CMessageWindow* GetMessageWindow() const { return messageWindow.get(); }
    CWatchesWindow* GetWatchesWindow() const { return watchesWindow.get(); }

private:
    std::unique_ptr<CMessageWindow> messageWindow;
    std::unique_ptr<CWatchesWindow> watchesWindow;
};
