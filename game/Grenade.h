#pragma once

#include "engine/RenderObject.h"

class Clump;
class RigidBody;

// A thrown hand grenade: its model on a small box body in the physics world, which explosions do not push.
// When its fuse has burnt down it explodes once: a ground explosion, half a second of damage around it, a
// blast and its sound.
class Grenade : public RenderObject
{
public:
    enum Kind { LIMONKA = 0, STICK = 1 };

    // Loads the kind's model and puts its body into the world.
    explicit Grenade(int kind);
    ~Grenade() override;
    Grenade(const Grenade&) = delete;
    Grenade& operator=(const Grenade&) = delete;

    const char* GetClassName() const override { return "Grenade"; }
    // Both move the model and the body together and stop the body.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;

    void SetLinearVelocity(const Vector3& velocity);
    void SetAngularVelocity(const Vector3& velocity);
    bool IsExploded() const { return fuse <= 0.0f; }
    RigidBody* GetBody() const { return body; }

    // Seconds left; -1 after the explosion.
    float fuse = 0.0f;
    // Damage per second of the explosion's damage area.
    float damage = 0.0f;

private:
    void Explode();

    int kind;
    Clump* model = nullptr;
    RigidBody* body = nullptr;
};
