#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/phys/Body.h"

#include <cstdint>

class Object;

// The kit's construction record of a rigid body, with the game's defaults: friction 0.5, restitution 0.4,
// angular damping 0.05, no motion until a factory sets one.
using RigidBodyInfo = phys::BodyInfo;

// Keys of the integer properties on kit bodies and phantoms.
constexpr int32_t PROPERTY_OWNER = 8448;            // the owning Object: an element, or the player control
constexpr int32_t PROPERTY_NOT_PUSHED = 8464;       // explosions and the character do not push the body
constexpr int32_t PROPERTY_PLAYER_CAR = 8738;       // a hit counts as a hit on the player
constexpr int32_t PROPERTY_LEVEL_COLLISION = 16385; // ray casts pass through the body

// The collision layers the game uses; every other body stays on layer 0.
constexpr int LAYER_LEVEL_COLLISION = 20;
constexpr int LAYER_GAME_ELEMENTS = 21;

// A handle on one kit rigid body. Deleting it releases its reference; a body in the world lives on there.
class RigidBody
{
public:
    // Takes over one reference on the body.
    explicit RigidBody(phys::Body* body);
    virtual ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    phys::Body* GetEntity() const { return body; }

    // Setting a key that is present replaces its value; a new key is appended.
    void SetProperty(int32_t key, intptr_t value);
    bool IsActive() const;

    // These wake the body first. A fixed body that is in a world is not moved.
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;

    void SetLinearVelocity(const Vector3& velocity);
    void SetAngularVelocity(const Vector3& velocity);
    Vector3 GetLinearVelocity() const;
    Vector3 GetAngularVelocity() const;

    void SetFriction(float friction);
    void SetRestitution(float restitution);
    void SetCenterOfMass(const Vector3& bodySpaceCenter);

    // Both act only while the body is in a world; Deactivate puts its island to sleep.
    void Activate();
    void Deactivate();

    // The force acts during the next sub-step; the impulse at the centre of mass changes the velocity at once.
    void ApplyForceAtPoint(const Vector3& force, const Vector3& worldPoint);
    void ApplyLinearImpulse(const Vector3& impulse);

private:
    phys::Body* body;
};

// The same on a bare kit collidable (a ray hit, a contact): properties of bodies and phantoms alike.
bool EntityHasProperty(const phys::Collidable* entity, int32_t key);
intptr_t EntityGetProperty(const phys::Collidable* entity, int32_t key); // 0 when absent
// The owner property holds an Object* (an element, or the player control on its phantom); null when absent.
Object* EntityGetOwner(const phys::Collidable* entity);
void EntitySetLinearVelocity(phys::Body* body, const Vector3& velocity);
void EntityApplyForceAtPoint(phys::Body* body, const Vector3& force, const Vector3& worldPoint);
