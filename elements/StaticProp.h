#pragma once

#include "engine/GameElement.h"

class Clump;
class RigidBody;

// What the static props share: a body built from their model, a start pose with its hit points to return to,
// and a drawn clump that follows the body. A fixed prop is movable only for the instant of a move or a reset.
// The body enters the physics world at the first Reset.
class StaticProp : public GameElement
{
public:
    ~StaticProp() override;
    StaticProp(const StaticProp&) = delete;
    StaticProp& operator=(const StaticProp&) = delete;

    // Both also make the new pose the start pose.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Back to the start pose with zero velocities, into the physics world; the status flags stay.
    void Reset() override;
    // "resetgame" and "set start position" (the body's pose becomes the start pose); every other message is
    // ignored. Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    // The clump that is drawn and moved.
    virtual Clump* GetClump() const = 0;
    RigidBody* GetBody() const { return body; }
    bool IsFixed() const { return fixed; }
    float GetHitPoints() const { return hitPoints; }
    const Vector3& GetStartPosition() const { return startPosition; }
    const Quaternion& GetStartRotation() const { return startRotation; }

protected:
    // Registers the prop as a listener. A prop that wakes its body at Reset wakes it before fixing it again.
    StaticProp(bool fixed, bool activateOnReset);

    // Takes the body in place of the current one, which leaves the world; a fixed prop fixes it.
    void SetBody(RigidBody* newBody);
    // "Start Position", "Start Rotation" and "Start Hit Points".
    void SerializeStartValues(Serializer* serializer);

private:
    Vector3 startPosition;
    Quaternion startRotation;
    float startHitPoints = 10000.0f;
    float hitPoints = 10000.0f;
    bool fixed;
    bool activateOnReset;
    RigidBody* body = nullptr;
};
