/*
 * Carries a body's pose and velocities between the physics body and a savegame. The constructor
 * takes a copy, Serialize writes or overwrites that copy, and the body itself changes only when
 * ApplyTo is called.
 */
#include "elements/BodyState.h"

#include "engine/Serializer.h"
#include "physics/RigidBody.h"

BodyState::BodyState(const RigidBody* body)
    : position(body->GetPosition()), rotation(body->GetRotation()), linearVelocity(body->GetLinearVelocity()),
      angularVelocity(body->GetAngularVelocity())
{
}

void BodyState::Serialize(Serializer* serializer)
{
    // These names identify the values in savegames, so renaming one breaks reading older saves.
    serializer->Value("physics position", &position);
    serializer->Value("physics rotation", &rotation);
    serializer->Value("linear velocity", &linearVelocity);
    serializer->Value("angular velocity", &angularVelocity);
}

void BodyState::ApplyTo(RigidBody* body) const
{
    body->SetPosition(position);
    body->SetRotation(rotation);
    body->SetLinearVelocity(linearVelocity);
    body->SetAngularVelocity(angularVelocity);
}
