#pragma once

#include "game/PlayerControl.h"

class Kuebelwagen;
class KuebelwagenMachinegun;
class Voice3D;

// The player in the car level: drives the car with the car actions, aims its gun at a screen point moved by
// the mouse and fires it while "autofire" is held. The eye sits in the driver's seat and turns with the car.
class KuebelwagenPlayerControl : public PlayerControl
{
public:
    // Neither is owned. The engine voice goes to the sound engine, which deletes it when it is cleared.
    KuebelwagenPlayerControl(Kuebelwagen* car, KuebelwagenMachinegun* gun);

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "KuebelwagenPlayerControl"; }
    bool Activate() override;
    bool Deactivate() override;
    void Reset() override {}
    void Render() override;
    void Update(float dt) override;
    void ApplyCamera(Frame& cameraFrame) override;
    bool HitTest(const Vector3& from, const Vector3& to, RaycastResult* out) override;
    void SerializeState(Serializer* serializer, const char* name) override;
    bool OnInput(float dt) override;
    intptr_t OnMessage(int message, const void* data) override;

    // The gun's aim point on the screen, in pixels.
    float GetAimX() const { return aimX; }
    float GetAimY() const { return aimY; }
    // The driver's eye from the car.
    void SetDriverOffset(const Vector3& offset) { driverOffset = offset; }

    // The engine's pitch at the car's speed.
    static int EngineFrequency(float speedKmh);

private:
    void Drive();
    void AimGun(float dt);
    void FollowChassis();
    void PlaceChassis();

    Vector3 driverOffset;
    Kuebelwagen* car;
    KuebelwagenMachinegun* gun;
    float aimX = 0.0f;
    float aimY = 0.0f;
    Voice3D* engineVoice = nullptr;
};
