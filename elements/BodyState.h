#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class RigidBody;
class Serializer;

// The pose and velocities of a body as savegames list them.
struct BodyState {
    // Takes the body's values.
    explicit BodyState(const RigidBody* body);
    // "physics position", "physics rotation", "linear velocity" and "angular velocity".
    void Serialize(Serializer* serializer);
    void ApplyTo(RigidBody* body) const;

    Vector3 position;
    Quaternion rotation;
    Vector3 linearVelocity;
    Vector3 angularVelocity;
};
