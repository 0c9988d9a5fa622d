#pragma once

#include "engine/GameState.h"

// Stands where the menu state will be: pushed over a play state it pops at its first update with a preset
// result; changed to after a level it starts the play state again.
class StandInMenu : public GameState
{
public:
    // Registers it as "GameWW2Menu", in place of any menu state.
    static void Use();

    bool Init() override;
    bool Exit() override;
    bool Update(float dt) override;
    bool Render() override { return true; }

    static int presetResult;
    static int inits;

private:
    bool pushed = false;
};
