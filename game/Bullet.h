#pragma once

#include "engine/RenderObject.h"

class Object;

// A shot in flight: a point moving in a straight line. Each update tests the segment it travelled against
// the player's control and the physics world; the hit one gets "bullet hit", a thing that is no element a
// dust puff. A record of the projectile manager's pool, free while its lifetime is 0 or less.
class Bullet : public RenderObject
{
public:
    // Sets the previous position too.
    void SetPosition(const Vector3& newPosition) override;
    // The tracer streak, at most 2 units long, once the bullet has moved.
    void Render() override;
    void Update(float dt) override;

    // Also the side vector of the tracer, across the flight direction.
    void SetVelocity(const Vector3& newVelocity);
    void SetViewPosition(const Vector3& newViewPosition) { viewPosition = newViewPosition; }
    void SetViewVelocity(const Vector3& newViewVelocity) { viewVelocity = newViewVelocity; }
    void SetJustCreated(bool created) { justCreated = created; }

    const Vector3& GetVelocity() const { return velocity; }
    const Vector3& GetSide() const { return side; }
    const Vector3& GetViewPosition() const { return viewPosition; }
    bool IsJustCreated() const { return justCreated; }
    // Where the tracer streak runs; false when none is drawn: tracer off, not in flight or not yet moved.
    bool GetTracer(Vector3& from, Vector3& to) const;

    float lifetime = 0.0f;
    bool tracer = false;
    bool converge = false;
    float damage = 0.0f;
    Object* shooter = nullptr;

private:
    // Whether the segment of this update hit the player or the world; the hit goes out from here.
    bool TestHit();
    void DeliverHit(const struct RaycastResult& hit, bool onPlayer);

    Vector3 velocity;
    Vector3 side;
    Vector3 viewPosition;
    Vector3 viewVelocity;
    bool justCreated = false;
    Vector3 previousPosition;
};
