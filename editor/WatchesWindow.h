#pragma once

#include "engine/String.h"

#include <vector>

// The watches window: a list of groups, and the lines of the selected group's watches.
class CWatchesWindow
{
public:
    // The index of the named group, which is appended when it is new.
    int AddGroup(const char* name);
    void SelectGroup(int index) { selectedGroup = index; }
    int GetSelectedGroup() const { return selectedGroup; }
    const std::vector<String>& GetGroups() const { return groups; }

    // Refreshes the lines from the selected group's live values (a rebuild ends the same, as lines are only
    // text). With the HUD box checked every line also goes to the status text.
    void UpdateWatches(bool rebuild);
    const std::vector<String>& GetLines() const { return lines; }
    void SetHud(bool on) { hud = on; }
    bool IsHud() const { return hud; }

private:
    std::vector<String> groups;
    int selectedGroup = 0;
    std::vector<String> lines;
    bool hud = false;
};
