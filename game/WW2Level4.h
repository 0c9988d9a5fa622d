#pragma once

#include "game/WW2Level5.h"

class PlayerTank;

// The tank level: the standard scene without player walls and lens flares, the player's tank drawn as part of
// the scene, and the tank's control riding its route as the player. Projectiles move twice per frame here.
class WW2Level4 : public WW2Level5
{
public:
    bool Load(GameWW2* game) override;
    void Update(float dt) override;
    void Render() override;
    WW2Level4();


    PlayerTank* GetTank() const { return tank; }

private:
    PlayerTank* tank = nullptr;
};
