#pragma once

#include "elements/DestructibleProp.h"

class Clump;

// A movable oil barrel of mass 200 that explodes when its hit points run out: it jumps, pushes the bodies
// around it away, keeps damaging what is near for half a second (so that a barrel beside it goes off in
// turn), shows a fireball and stays in the world as a burst barrel until the next reset.
class OilBarrel : public DestructibleProp
{
public:
    static constexpr float START_HIT_POINTS = 20.0f;

    OilBarrel();
    ~OilBarrel() override;
    OilBarrel(const OilBarrel&) = delete;
    OilBarrel& operator=(const OilBarrel&) = delete;

    const char* GetClassName() const override { return "OilBarrel"; }
    // "Start Position" and "Start Rotation"; reading resets.
    void Serialize(Serializer* serializer, const char* name) override;
    // Both also make the new pose the start pose.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Whole again at the start pose with 20 hit points, its body in the world; the flags stay.
    void Reset() override;
    // Reading resets first, then shows the intact or the burst model as listed.
    void SerializeState(Serializer* serializer, const char* name) override;
    // Besides the start-pose messages, "bullet hit" (which also pushes) and "damage". Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    // Explodes once per reset, when the hit points reach 0.
    void TakeDamage(float amount);

    Clump* GetClump() const { return clump; }

private:
    // Replaces the drawn clone by one of the intact or the burst model.
    void ShowModel(bool burst);

    Clump* clump = nullptr;
};
