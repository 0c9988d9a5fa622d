#pragma once

#include "game/WW2Level5.h"

#include <vector>

class GameElement;

// The staged level: the standard level with a script that opens it stage by stage. Destroying every
// element of groups 5, 1, 2, 3 and 4 ends the stages in turn; groups 20 and 12 to 17 are switched on and
// 11 to 16 off as they pass.
class WW2Level7 : public WW2Level5
{
public:
    // After the stage of group 6 nothing is left to open.
    static constexpr int FINAL_STAGE = 7;
    static constexpr int STAGE_GROUPS = 7;

    // Per stage group 0 to 6, counted afresh every update.
    struct GroupCounts {
        int total[STAGE_GROUPS] = {};
        int destroyed[STAGE_GROUPS] = {};
        int active[STAGE_GROUPS] = {};
    };

    WW2Level7() : WW2Level5(WW2LevelVariants::LEVEL7) {}

    bool Load(GameWW2* game) override;
    void Restart() override;
    // The standard level's update, then one step of the script.
    void Update(float dt) override;
    void Serialize(Serializer* serializer, const char* name) override;

    // Elements count by their group number modulo 100, for the groups 0 to 5.
    static GroupCounts CountGroups(const std::vector<GameElement*>& elements);
    // The status lines, and at most one stage passed.
    void UpdateScript();
    int GetLevelState() const { return levelState; }

private:
    int levelState = 0;
};
