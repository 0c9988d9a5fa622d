#pragma once

#include "game/PlayerControl.h"

// The parachute descent of level 1: the player sinks at a fixed speed, steers across the ground with the
// movement actions and looks almost straight down. Nothing hits it and it draws nothing. The level locks
// and unlocks its input and switches it to the second fall speed in the ground world.
class ParachutePlayerControl : public PlayerControl
{
public:
    ParachutePlayerControl();

    // "Parachute Player Control"; a read ends with Reset.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ParachutePlayerControl"; }
    bool Activate() override;
    bool Deactivate() override;
    // At the start pose, falling at the first speed, unlocked.
    void Reset() override;
    void Render() override {}
    void Update(float dt) override;
    // Always 80 degrees down with heading 0.
    void ApplyCamera(Frame& cameraFrame) override;
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override;
    // "ParachutePlayerControl"; a read starts with Reset.
    void SerializeState(Serializer* serializer, const char* name) override;
    bool OnInput(float dt) override;
    // The parachutist cannot be damaged.
    intptr_t OnMessage(int message, const void* data) override;

    // 0: "Fall Speed", otherwise "Fall Speed2".
    void SetFallSpeedIndex(int index) { fallSpeedIndex = index; }
    int GetFallSpeedIndex() const { return fallSpeedIndex; }
    float GetAngleX() const { return angleX; }
    float GetAngleY() const { return angleY; }
    // For the level settings the data builder writes.
    void SetFallSpeeds(float sky, float ground)
    {
        fallSpeed = sky;
        fallSpeed2 = ground;
    }
    void SetAngles(float x, float y)
    {
        angleX = x;
        angleY = y;
    }

    // Set and cleared by the level: input is ignored while set.
    bool locked = false;

private:
    float fallSpeed = 20.0f;
    // The ground world's sinking speed; the level settings normally give it.
    float fallSpeed2 = 20.0f;
    float moveSpeed = 20.0f;
    float rotationSpeedX = 0.5f;
    float rotationSpeedY = 0.5f;
    bool invertMouse = false;
    float angleX = 0.0f;
    float angleY = 0.0f;
    int fallSpeedIndex = 0;
};
