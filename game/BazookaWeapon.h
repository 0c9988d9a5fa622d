#pragma once

#include "game/GunWeapon.h"

// The rocket launcher: a gun of type 13 whose shot is a rocket that starts at the muzzle and is drawn
// towards the line of sight. It shows no muzzle flash: a small explosion at the muzzle takes its place, and
// each shot shakes the view.
class BazookaWeapon : public GunWeapon
{
public:
    explicit BazookaWeapon(Clump* model);

    const char* GetClassName() const override { return "BazookaWeapon"; }
    // An empty launcher only plays its empty sound, pressed or held.
    bool Fire(bool pressed) override;

private:
    void FireRocket();
};
