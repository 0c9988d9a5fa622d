#pragma once

#include "game/WW2Level5.h"

#include <vector>

class GameElement;

// The lake level: the standard level with a moving lake, and an objective script that follows how many
// elements of its groups are destroyed, announces the progress and opens the next parts of the level.
class WW2Level3 : public WW2Level5
{
public:
    // The last objective state: nothing is left to wait for.
    static constexpr int FINAL_STATE = 5;

    WW2Level3() : WW2Level5(WW2LevelVariants::LEVEL3) {}

    bool Load(GameWW2* game) override;
    // The standard level's update, then one step of the script.
    void Update(float dt) override;
    void Serialize(Serializer* serializer, const char* name) override;

    // Of the elements of the group: all, those destroyed, and those of the others that are enabled.
    static void CountGroup(const std::vector<GameElement*>& elements, int group, int& total, int& destroyed,
                           int& active);
    // At most one step of the objective states 0 to 5.
    void UpdateScript();
    int GetLevelState() const { return levelState; }

private:
    int levelState = 0;
};
