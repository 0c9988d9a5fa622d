#pragma once

#include "game/PlayerControl.h"

#include <memory>
#include <vector>

class PlayerTank;
class PlayerWeapon;
class Spline;
class Voice3D;

// The player in the tank level: the tank rides the level's fixed route at speeds that change at listed points,
// tilts with the ground, and the player looks about from the turret and works its machine gun.
class TankPlayerControl : public PlayerControl
{
public:
    static constexpr float START_SPEED = 25.0f;
    // The route's parameter advances by this times the speed per second.
    static constexpr float PATH_RATE = 0.0001f;

    // Neither is owned. The route is read from the level folder's "Path\spline.spl"; the engine voice goes to
    // the sound engine, which deletes it when it is cleared.
    TankPlayerControl(PlayerWeapon* weapon, PlayerTank* tank);
    ~TankPlayerControl() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "TankPlayerControl"; }
    bool Activate() override { return ActivateInput(); }
    bool Deactivate() override { return DeactivateInput(); }
    void Reset() override;
    void Render() override {}
    void Update(float dt) override;
    void ApplyCamera(Frame& cameraFrame) override;
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override;
    void SerializeState(Serializer* serializer, const char* name) override;
    bool OnInput(float dt) override;
    intptr_t OnMessage(int message, const void* data) override { return OnVehicleMessage(message, data); }

    float GetPathPosition() const { return pathPosition; }
    float GetSpeed() const { return tankSpeed; }
    float GetTargetSpeed() const { return targetTankSpeed; }
    float GetAngleX() const { return angleX; }
    float GetAngleY() const { return angleY; }
    int GetSpeedListLength() const { return int(speedPositions.size()); }
    void SetDriverOffset(const Vector3& offset) { driverOffset = offset; }
    // From this position of the route on, the tank eases to the speed; entries follow in route order.
    void AddSpeedChange(float routePosition, float speed);
    // Whether the route was read: without it the tank stays where it is.
    bool HasPath() const;

    // The engine's pitch at the tank's speed.
    static int EngineFrequency(float speed);

private:
    static constexpr int MAX_SPEED_LIST = 1000;

    void SerializeSpeedList(Serializer* serializer);
    void ChangeSpeed(float dt);
    void FollowPath();

    float rotationSpeedX = 0.5f;
    float rotationSpeedY = 0.25f;
    Vector3 driverOffset{0.0f, 1.5f, 0.2f};
    Vector3 driverOffset2;
    float minAngleX;
    float maxAngleX;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float pathPosition = 0.0f;
    float tankSpeed = START_SPEED;
    float targetTankSpeed = START_SPEED;
    int speedIndex = 0;
    Quaternion groundOrientation;
    Quaternion pathOrientation;
    std::unique_ptr<Spline> path;
    PlayerTank* tank;
    std::vector<float> speedPositions{0.0f};
    std::vector<float> speedTargets{START_SPEED};
    Voice3D* engineVoice = nullptr;
};
