#pragma once

#include "game/MountedMachinegun.h"

class Clump;

// The machine gun on the player's tank: the turret turns with the view about the hull, the gun points where
// the camera looks, and the bullets converge on the line of sight from the muzzle.
class TankMachinegun : public MountedMachinegun
{
public:
    // Neither model is owned.
    TankMachinegun(Clump* turret, Clump* gun);

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "TankMachinegun"; }
    void Render() override;

    // The turret's pivot from the tank, the gun's from the turret and the muzzle from the gun.
    void SetOffsets(const Vector3& tower, const Vector3& gunPivot, const Vector3& muzzle);

    // The turret's heading relative to the hull, in radians; copied from the tank every update.
    float turretAngle = 0.0f;

private:
    void Aim(float dt) override;
    void Shoot() override;

    Clump* turret;
    Clump* gun;
    Vector3 towerOffset;
    Vector3 gunOffset;
    Vector3 muzzleOffset;
};
