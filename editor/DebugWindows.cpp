/*
 * Connects the log to the editor's two debug windows. A static initializer registers the single
 * instance as Debug's listener; Debug's callbacks then reach the windows through it. They exist
 * only after OnDebugInit, so the other callbacks test their pointer first.
 */
#include "editor/DebugWindows.h"

#include "editor/MessageWindow.h"
#include "editor/WatchesWindow.h"
#include "engine/Debug.h"

namespace
{

// The windows attach before any log line can be written.
[[maybe_unused]] const bool attached = [] {
    Debug::Instance()->SetListener(DebugWindows::Instance());
    return true;
}();

} // namespace

DebugWindows* DebugWindows::Instance()
{
    static DebugWindows* const instance = new DebugWindows;
    return instance;
}

void DebugWindows::OnDebugInit()
{
    messageWindow = std::make_unique<CMessageWindow>();
    messageWindow->Create(nullptr);
    watchesWindow = std::make_unique<CWatchesWindow>();
    watchesWindow->Create(nullptr);
}

void DebugWindows::OnLogLine(const char* text)
{
    if (messageWindow)
        messageWindow->AddMessage(text);
}

int DebugWindows::OnWatchGroup(const char* group)
{
    // Without a watches window, every group gets the number 0.
    return watchesWindow ? watchesWindow->AddGroup(group) : 0;
}

void DebugWindows::OnRefreshWatches()
{
    if (watchesWindow)
        watchesWindow->UpdateWatches(false);
}
