#pragma once

// Hears what Debug collects: the editor's messages and watches windows attach one at start-up.
class DebugListener
{
public:
    virtual ~DebugListener() = default;
    // Debug::Init ran: the listener makes its (hidden) windows.
    virtual void OnDebugInit() = 0;
    // Every text that Debug logs, as it was logged.
    virtual void OnLogLine(const char* text) = 0;
    // The index of a watch group; a new name gets the next one.
    virtual int OnWatchGroup(const char* group) = 0;
    // The watches are refreshed (not while they are locked).
    virtual void OnRefreshWatches() = 0;
};
