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

// Lines are matched to watches by position and hold only text, so a removed watch just shifts the lines after
// it; nothing here keeps a pointer to a watch.
void CWatchesWindow::UpdateWatches(bool rebuild)
{
    if (rebuild)
        lines.clear();
    size_t count = 0;
    for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
        if (watch.GetGroup() != selectedGroup)
            continue;
        String text = watch.GetText();
        if (count < lines.size())
            lines[count] = text;
        else
            lines.push_back(text);
        ++count;
        if (hud)
            DebugStatus("%s\n", text.c_str());
    }
    lines.resize(count);
}
