#pragma once

#include "engine/RenderObject.h"

class Object;

// A rocket of the bazooka, of soldiers and tanks: invisible itself, it lays a trail of smoke puffs along its
// path and explodes on the first thing the world reports on it, or on the player's control as it passes
// through, unless that control fired it. One that runs out of time vanishes without a sound.
class Rocket : public RenderObject
{
public:
    const char* GetClassName() const override { return "Rocket"; }
    // The puffs are the explosion manager's to draw.
    void Render() override {}
    void Update(float dt) override;

    void SetVelocity(const Vector3& newVelocity) { velocity = newVelocity; }
    void SetViewPosition(const Vector3& newViewPosition) { viewPosition = newViewPosition; }
    void SetViewVelocity(const Vector3& newViewVelocity) { viewVelocity = newViewVelocity; }
    const Vector3& GetVelocity() const { return velocity; }
    // Flying while above 0; -1 after the explosion.
    float lifetime = 0.0f;
    // The damage per second of the explosion's damage area.
    float damage = 0.0f;
    bool converge = false;
    // The control or element that fired it, or null.
    Object* shooter = nullptr;

private:
    void Move(float dt);
    void LayTrail();
    // True when the segment of this update hit the world or the player; the explosion point goes out.
    bool TestHit(const Vector3& from, Vector3& at);
    void Explode(const Vector3& at);

    Vector3 velocity;
    Vector3 trailPoint;
    bool firstUpdate = true;
    Vector3 viewPosition;
    Vector3 viewVelocity;
};
