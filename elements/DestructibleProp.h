#pragma once

#include "elements/BodyState.h"
#include "engine/GameElement.h"

class RigidBody;
class Serializer;

// What crates and oil barrels share: a start pose to return to, hit points that damage wears down, a body
// the element owns, the start-pose messages and the savegame listing of damage, pose and velocities.
class DestructibleProp : public GameElement
{
public:
    // Takes the body out of the world and deletes it.
    ~DestructibleProp() override;
    DestructibleProp(const DestructibleProp&) = delete;
    DestructibleProp& operator=(const DestructibleProp&) = delete;

    // "resetgame", and "set start position", which makes the body's pose the start pose; both reset. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    float GetHitPoints() const { return hitPoints; }
    bool IsDamaged() const { return isDamaged; }
    RigidBody* GetBody() const { return body; }

protected:
    // Registers the element as a listener.
    DestructibleProp();

    // "Start Position" and "Start Rotation".
    void ListStartPose(Serializer* serializer);
    // Reading resets first. The section holds the element state, "hitPoints", "isDamaged", "position",
    // "rotation" and the body's pose and velocities, which a read hands back to be applied once the model
    // is chosen.
    BodyState ListState(Serializer* serializer, const char* section, const char* name);

    Vector3 startPosition;
    Quaternion startRotation;
    float hitPoints = 0.0f;
    bool isDamaged = false;
    RigidBody* body = nullptr;
};
