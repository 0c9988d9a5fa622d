#pragma once

#include "engine/RenderObject.h"
#include "game/TrackScroll.h"

#include <memory>

class Clump;
class TankMachinegun;

// The tank the player rides in the tank level: the hull with its moving tracks, and the turret machine gun
// it owns. The tank's control places it on its route every frame.
class PlayerTank : public RenderObject
{
public:
    // Loads "Tank\T38.dff", its turret and its gun from the level folder.
    explicit PlayerTank(const char* folder);
    ~PlayerTank() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "PlayerTank"; }
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;

    TankMachinegun* GetMachinegun() const { return machinegun.get(); }
    const TrackScroll& GetTracks() const { return tracks; }
    // One texture width a second, whatever the speed, in [-1, 0); shared by every tank of the program.
    static float GetTrackScroll();

    // Written by the tank's control every frame: the turret's heading relative to the hull.
    float turretAngle = 0.0f;

private:
    std::unique_ptr<Clump> hull;
    std::unique_ptr<Clump> turret;
    std::unique_ptr<Clump> gun;
    std::unique_ptr<TankMachinegun> machinegun;
    Vector3 offset;
    TrackScroll tracks; // after the hull, which holds its material
};
