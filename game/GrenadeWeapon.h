#pragma once

#include "game/GunWeapon.h"

// A hand grenade in the player's hand, the limonka (kind 0) or the stick grenade (kind 1): holding fire
// charges the throw for up to 1.5 s, a throw of half a second follows, then the grenade leaves the faster
// the longer it was charged, and after a pause the next one is taken from the spares. The release of the
// button shows as two updates without a Fire.
class GrenadeWeapon : public GunWeapon
{
public:
    static constexpr float MAX_CHARGE = 1.5f;

    GrenadeWeapon(Clump* model, int kind);

    const char* GetClassName() const override { return "GrenadeWeapon"; }
    // Charges while held; with no grenade left every call plays the empty sound.
    bool Fire(bool pressed) override;
    void Update(float dt) override;

private:
    void UpdateThrow(float dt);
    void Release();

    int kind;
    float charge = 0.0f;
    int holdCounter = 0;
};
