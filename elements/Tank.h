#pragma once

#include "elements/PathVehicle.h"
#include "engine/String.h"
#include "game/TrackScroll.h"

#include <memory>
#include <vector>

class AnimatedClump;
class Clump;
class Voice3D;

// The enemy tank: it drives its route with moving tracks, and at its waypoints waits, changes speed, holds its
// turret or fires rockets at the player or a trigger area for a while, whenever its turret points at the target
// and it sees the player. Hits wear it down until it blows up into a wreck.
class Tank : public PathVehicle
{
public:
    enum Command { WAIT = 0, SET_SPEED = 1, SET_TURRET_ANGLE = 2, SHOOT_TARGET = 3, COMMAND_COUNT };
    struct TankCommand {
        int index = 0;
        int command = WAIT;
        float data = 0.0f;
        String targetName;
    };

    Tank();
    ~Tank() override;

    const char* GetClassName() const override { return "Tank"; }
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    // Besides the shared ones: "bullet hit" (1 when it destroyed the tank) and "damage" (1 when destroyed
    // afterwards).
    intptr_t OnMessage(int message, const void* data) override;

    // Below 0 destroys a tank: exactly 0 keeps it alive.
    void TakeDamage(float amount) override;
    std::vector<TankCommand>& GetCommands() { return commands; }
    bool IsDamaged() const { return isDamaged; }
    float GetShootTimer() const { return shootTimer; }
    float GetAnimationPosition() const { return animPos; }
    const Vector3& GetMuzzlePosition() const { return muzzlePosition; }

private:
    void BuildBody() override;
    void RunCommandsAt(int waypoint) override;
    // "Turret offset", then the commands.
    void ListOwnSettings(Serializer* serializer) override;
    void SerializeOwnState(Serializer* serializer, BodyState& bodyState) override;
    void DriveTracks(float dt);
    void AimAndFire(float dt);
    Vector3 Target() const;
    bool SeesPlayer() const;
    void FireRocket(const Vector3& target);
    void PoseParts(float dt);

    std::vector<TankCommand> commands;
    Vector3 turretOffset{0.0f, 2.0f, 0.0f};
    bool isDamaged = false;
    float gunPitch = 0.0f;
    float turretAngleY = 0.0f;
    float destTurretAngleY = -1.0f;
    float shootTimer = 0.0f;
    float nextShotTimer = 0.0f;
    String targetName;
    float animPos = 0.0f;
    float uvOffset = 0.0f;
    std::unique_ptr<AnimatedClump> hull;
    std::unique_ptr<Clump> turret;
    std::unique_ptr<Clump> barrel;
    std::unique_ptr<Clump> wreck;
    Vector3 muzzlePosition;
    TrackScroll tracks; // after the hull, which holds its material
    Voice3D* engineVoice = nullptr;
};
