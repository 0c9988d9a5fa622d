#pragma once

#include "engine/HavokVector4.h"
#include "engine/Object.h"
#include "engine/Vector3.h"
#include "platform/phys/Referenced.h"

namespace phys
{
class BoxShape;
class Collidable;
class ShapePhantom;
class World;
} // namespace phys

// Construction record of the character controller.
struct CharacterControllerInfo {
    CharacterControllerInfo();

    HavokVector4 position;
    HavokVector4 halfExtents; // of the character's box
    int upAxis;               // 0 x, 1 y, 2 z
    float jumpHeight;
    HavokVector4 gravity;
    float stairsHeight;  // the highest step climbed
    float minStepNormal; // surfaces whose normal has a smaller up component block the walk
    bool alwaysStepUp;   // try the step-up even when the walk was not blocked
    float pushingForce;
    float pushRestitution; // how much of a body's speed against the push bounces back
};

// Moves a box through the physics world without being a rigid body: it checks for ground, slides along what
// it meets, climbs steps, pushes movable bodies, falls under its own gravity and jumps. All its collision
// questions are box sweeps against the bodies that overlap its phantom, a box around the reach of the step.
// It moves when its owner calls Step, outside the world's step. Created with one reference for its creator.
class hkCharacterController : public phys::Referenced, public Object
{
public:
    explicit hkCharacterController(const CharacterControllerInfo& info);

    // Builds the cast shape and the phantom at the position and adds the phantom to the world. The owner
    // tags the phantom (GetPhantom) with its owner property.
    void AddToWorld(phys::World* world);
    // One frame: moves by velocity × dt plus the desired displacement (w unused).
    void Step(float dt, const HavokVector4& desired);
    // On the ground and not rising: the velocity gains the jump speed against gravity; true when it jumped.
    bool Jump();
    // The result of the last step's floor check.
    bool IsOnGround() const { return onGround; }
    void SetPosition(const HavokVector4& newPosition);
    HavokVector4 GetPosition() const;
    HavokVector4 GetVelocity() const;
    // The box of the cast shape and of the phantom's sizing; takes effect at the next query.
    void SetHalfExtents(const HavokVector4& newHalfExtents);
    HavokVector4 GetHalfExtents() const;
    phys::ShapePhantom* GetPhantom() const { return phantom; }

    // "Min. Step Normal", "Stairs Height", "Floor Check Distance", "Overbounce", "Pushing Force", no section.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "hkCharacterController"; }

private:
    // The closest hit of the box swept from one point to another. t is the fraction along the sweep, or the
    // negative penetration depth when the box already penetrates at its start; normal points out of the
    // obstacle (the raw contact normal points the other way, into it).
    struct SweepHit {
        float t = 1.0f;
        Vector3 point;
        Vector3 normal;
        phys::Collidable* collidable = nullptr;
    };

    ~hkCharacterController() override;

    bool Sweep(const Vector3& from, const Vector3& to, SweepHit& hit) const;
    void SetPhantomBox(const Vector3& displacement, bool reachUp);
    bool SlideMove(const Vector3& start, Vector3 displacement, Vector3& end, float& remaining);
    void StepUp(const Vector3& start, const Vector3& displacement, Vector3& end, float& remaining);
    void MoveTo(const Vector3& target, bool ignorePenetration);
    void PushBody(const SweepHit& hit);
    Vector3 Up() const;
    float UpComponent(const Vector3& v) const;

    Vector3 velocity;
    int upAxis;
    bool alwaysStepUp;
    bool onGround = false;
    Vector3 gravity;
    float jumpHeight;
    float stairsHeight;
    float minStepNormal;
    Vector3 halfExtents;        // of the cast shape
    Vector3 phantomHalfExtents; // for sizing the phantom
    float skin = 0.1f;          // the margin added around every move
    Vector3 position;
    float pushingForce;
    float pushRestitution;
    phys::ShapePhantom* phantom = nullptr;
    phys::BoxShape* shape = nullptr;
    bool ignorePenetration = false;  // set only for the escape move out of an obstacle
    float floorCheckDistance = 0.0f; // listed and edited; the floor check uses the skin
    float overbounce = 0.0f;         // listed and edited; the slide uses a fixed factor
};
