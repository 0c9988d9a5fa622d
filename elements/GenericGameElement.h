#pragma once

#include "engine/GameElement.h"
#include "engine/String.h"

class Clump;
class RigidBody;

// A static prop: one model, one convex body built from it, and a start pose to return to. A fixed prop is
// movable only for the instant of a move or a reset. The body enters the physics world at the first Reset,
// which reading the settings always runs.
class GenericGameElement : public GameElement
{
public:
    // Loads the model with the texture path; an unreadable file leaves a placeholder that draws nothing.
    GenericGameElement(const char* modelFile, const char* texturePath, bool fixed);
    ~GenericGameElement() override;
    GenericGameElement(const GenericGameElement&) = delete;
    GenericGameElement& operator=(const GenericGameElement&) = delete;

    const char* GetClassName() const override { return "GenericGameElement"; }
    // Both also make the new pose the start pose.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Back to the start pose with zero velocities, into the physics world; the status flags stay.
    void Reset() override;
    // Reading resets first; then the GameElement state inside a section "GenericGameElement".
    void SerializeState(Serializer* serializer, const char* name) override;

    // "resetgame", "set start position" (the body's pose becomes the start pose) and, unless fixed,
    // "bullet hit" (a push at the hit point); every other message is ignored. Always 0.
    int OnMessage(int message, const void* data) override;

    RigidBody* GetBody() const { return body; }
    Clump* GetClump() const { return clump; }
    bool IsFixed() const { return fixed; }
    float GetHitPoints() const { return hitPoints; }
    const Vector3& GetStartPosition() const { return startPosition; }
    const Quaternion& GetStartRotation() const { return startRotation; }

protected:
    // The settings of the subclasses: one section named after the class; reading resets after it.
    void SerializeStartPose(Serializer* serializer, const char* sectionName, const char* name);

private:
    Vector3 startPosition;
    Quaternion startRotation;
    float startHitPoints = 10000.0f;
    float hitPoints = 10000.0f;
    bool fixed;
    Clump* modelClump = nullptr; // as loaded; never drawn
    Clump* clump = nullptr;      // the clone that is drawn and moved
    RigidBody* body = nullptr;
};

// The texture path of the props' models: the project's items folder of the texture quality.
String PropTexturePath();
