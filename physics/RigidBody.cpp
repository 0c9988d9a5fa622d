/*
 * Wraps one physics body so that game code can use engine vectors and quaternions, converting them
 * on the way in and out. The handle holds no state but the body pointer, so each getter reads the
 * body's current values. The free functions at the end offer part of this for bodies and
 * collidables that have no handle.
 */
#include "physics/RigidBody.h"

#include "physics/KitVector.h"

// Adds no reference. The body must not be null, since the destructor and the other methods use it
// unchecked.
RigidBody::RigidBody(phys::Body* body) : body(body) {}

RigidBody::~RigidBody()
{
    body->RemoveReference();
}

void RigidBody::SetProperty(int32_t key, intptr_t value)
{
    body->SetProperty(key, value);
}

bool RigidBody::IsActive() const
{
    return body->IsActive();
}

void RigidBody::SetPosition(const Vector3& position)
{
    body->Activate();
    // A fixed body can still be placed before it is added to a world; once there, the call leaves
    // its position alone.
    if (!(body->IsFixed() && body->GetWorld()))
        body->SetPosition(ToKit(position));
}

void RigidBody::SetRotation(const Quaternion& rotation)
{
    body->Activate();
    if (!(body->IsFixed() && body->GetWorld()))
        body->SetRotation(ToKit(rotation));
}

Vector3 RigidBody::GetPosition() const
{
    return FromKit(body->GetPosition());
}

Quaternion RigidBody::GetRotation() const
{
    return FromKit(body->GetRotation());
}

void RigidBody::SetLinearVelocity(const Vector3& velocity)
{
    body->SetLinearVelocity(ToKit(velocity));
}

void RigidBody::SetAngularVelocity(const Vector3& velocity)
{
    body->SetAngularVelocity(ToKit(velocity));
}

Vector3 RigidBody::GetLinearVelocity() const
{
    return FromKit(body->GetLinearVelocity());
}

Vector3 RigidBody::GetAngularVelocity() const
{
    return FromKit(body->GetAngularVelocity());
}

void RigidBody::SetFriction(float friction)
{
    body->SetFriction(friction);
}

void RigidBody::SetRestitution(float restitution)
{
    body->SetRestitution(restitution);
}

void RigidBody::SetCenterOfMass(const Vector3& bodySpaceCenter)
{
    body->SetCenterOfMass(ToKit(bodySpaceCenter));
}

void RigidBody::Activate()
{
    body->Activate();
}

void RigidBody::Deactivate()
{
    body->Deactivate();
}

void RigidBody::ApplyForceAtPoint(const Vector3& force, const Vector3& worldPoint)
{
    EntityApplyForceAtPoint(body, force, worldPoint);
}

void RigidBody::ApplyLinearImpulse(const Vector3& impulse)
{
    body->ApplyLinearImpulse(ToKit(impulse));
}

bool EntityHasProperty(const phys::Collidable* entity, int32_t key)
{
    return entity && entity->HasProperty(key);
}

intptr_t EntityGetProperty(const phys::Collidable* entity, int32_t key)
{
    // A stored 0 looks the same as an absent key or a null entity; EntityHasProperty tells a
    // stored value from the other two.
    return entity ? entity->GetProperty(key) : 0;
}

Object* EntityGetOwner(const phys::Collidable* entity)
{
    // The cast checks no type: whoever sets this key must store an Object pointer, and clear or
    // replace it before that object dies.
    return reinterpret_cast<Object*>(EntityGetProperty(entity, PROPERTY_OWNER));
}

void EntitySetLinearVelocity(phys::Body* body, const Vector3& velocity)
{
    body->SetLinearVelocity(ToKit(velocity));
}

void EntityApplyForceAtPoint(phys::Body* body, const Vector3& force, const Vector3& worldPoint)
{
    body->ApplyForceAtPoint(ToKit(force), ToKit(worldPoint));
}
