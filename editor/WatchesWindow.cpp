#include "editor/WatchesWindow.h"

#include "editor/WatchEntry.h"
#include "engine/Debug.h"

int CWatchesWindow::AddGroup(const char* name)
{
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] == name)
            return static_cast<int>(i);
    }
    groups.push_back(name);
    return static_cast<int>(groups.size()) - 1;
}

void CWatchesWindow::UpdateWatches(bool)
{
    lines.clear();
    for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
        if (watch.GetGroup() != selectedGroup)
            continue;
        lines.push_back(watch.GetText());
        if (hud)
            DebugStatus("%s\n", lines.back().c_str());
    }
}
