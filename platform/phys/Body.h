#pragma once

#include "platform/phys/Collidable.h"
#include "platform/phys/Math.h"

#include <cstdint>
#include <vector>

namespace phys
{

class ContactCollector;
class Shape;

// How a body moves. The two dynamic kinds differ in their inertia: a sphere's is the same about every axis
// (the mean of the tensor's diagonal), the other keeps the tensor's diagonal. Unset makes no body.
enum class MotionType { SphereInertia, BoxInertia, Keyframed, Fixed, Unset };

// Construction record of a body.
struct BodyInfo {
    BodyInfo();
    // Takes the mass, centre of mass and inertia of a computed solid.
    void SetMassProperties(const MassProperties& properties);
    // Mass 0 makes a fixed body; any other mass a dynamic one with the shape's solid mass properties.
    // False (the record unchanged) for a shape without volume and a mass other than 0.
    bool SetShapeAndMass(Shape* solid, float bodyMass, MotionType dynamicMotion = MotionType::BoxInertia);

    uint16_t contactSettingA = 0;      // not interpreted
    uint16_t contactSettingB = 0xFFFF; // kept for the owner, not interpreted
    Shape* shape = nullptr;
    uint32_t filterInfo = 0;
    Vector4 position;
    Quaternion rotation;
    Matrix3 inertia;      // about the centre of mass; a negative diagonal means "take the shape's"
    Vector4 centerOfMass; // body space
    float mass = -1.0f;   // needed by dynamic bodies
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.5f;
    float restitution = 0.4f;
    MotionType motionType = MotionType::Unset;
    int quality = 1; // kept for the owner, not interpreted
};

// A rigid body. The body's origin is where its shape sits; its centre of mass may lie elsewhere. A new body is
// in no world; a world holds one reference on each body in it.
class Body : public Collidable
{
public:
    // Null (with a report) without a shape or motion, for a dynamic body without mass or on a triangle mesh.
    static Body* Create(const BodyInfo& info);

    Shape* GetShape() const { return shape; }
    MotionType GetMotionType() const { return motionType; }
    bool IsFixed() const { return motionType == MotionType::Fixed; }
    bool IsKeyframed() const { return motionType == MotionType::Keyframed; }
    bool IsDynamic() const { return !IsFixed() && !IsKeyframed(); }
    uint16_t GetContactSettingB() const { return contactSettingB; }
    int GetQuality() const { return quality; }

    // Pose setters move the body at once (queries outside the step see the new pose), fixed bodies included.
    // A keyframed body moved this way pushes what it moves into during the next sub-step.
    Transform GetTransform() const;
    void SetTransform(const Transform& transform);
    Vector4 GetPosition() const;
    void SetPosition(const Vector4& position);
    Quaternion GetRotation() const;
    void SetRotation(const Quaternion& rotation);

    Vector4 GetLinearVelocity() const;
    void SetLinearVelocity(const Vector4& velocity);
    Vector4 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector4& velocity);

    // The force acts during the next sub-step only; the impulse changes the velocity at once. Both wake the body.
    void ApplyForceAtPoint(const Vector4& force, const Vector4& worldPoint);
    void ApplyLinearImpulse(const Vector4& impulse); // at the centre of mass

    // Activate wakes the body's island; Deactivate puts it to sleep (a touching active body wakes it again).
    // Both act only while the body is in a world.
    void Activate();
    void Deactivate();
    bool IsActive() const;

    float GetFriction() const;
    void SetFriction(float friction);
    float GetRestitution() const;
    void SetRestitution(float restitution);

    // Mass properties of the dynamic motion; kept while the body is fixed or keyframed.
    float GetMass() const { return mass; }
    Matrix3 GetInertia() const { return inertia; }
    void SetMassProperties(float mass, const Matrix3& inertia);
    Vector4 GetCenterOfMass() const { return centerOfMass; } // body space
    void SetCenterOfMass(const Vector4& bodySpaceCenter);

    // Fix swaps the motion for a fixed one and keeps the old one, which Unfix gives back with its mass
    // properties. Fixing a fixed body and unfixing a body that Fix did not fix change nothing.
    void Fix();
    void Unfix();
    bool IsFixedByFix() const { return fixedByFix; }

    // Keyframed: moved only by its owner, pushing dynamic bodies; false gives the dynamic motion back.
    void SetKeyframed(bool keyframed);

    const std::vector<ContactCollector*>& GetContactCollectors() const { return collectors; }

private:
    friend class ContactCollector;

    Body(const BodyInfo& info, Shape* bodyShape);
    ~Body() override;

    void ApplyMotion(MotionType type);
    void UpdateOffsetShape();

    Shape* shape;
    MotionType motionType = MotionType::Fixed;
    MotionType dynamicType = MotionType::BoxInertia;
    MotionType motionBeforeFix = MotionType::Fixed;
    bool fixedByFix = false;
    float mass;
    Matrix3 inertia;
    Vector4 centerOfMass;
    uint16_t contactSettingB;
    int quality;
    std::vector<ContactCollector*> collectors;
};

} // namespace phys
