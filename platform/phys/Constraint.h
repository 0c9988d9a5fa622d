#pragma once

#include "platform/phys/Math.h"
#include "platform/phys/Referenced.h"

namespace phys
{

class Body;
class World;

// A joint between two bodies, set up in world space from the bodies' current poses. A constraint holds a
// reference on each of its bodies; without a second body it joins the first to the world.
class Constraint : public Referenced
{
public:
    struct Native;

    Body* GetFirstBody() const { return first; }
    Body* GetSecondBody() const { return second; }
    World* GetWorld() const { return world; }

    Native& GetNative() const { return *native; }

protected:
    Constraint(Body* first, Body* second, Native* native);
    ~Constraint() override;

private:
    friend class World;

    Body* first;
    Body* second;
    World* world = nullptr;
    Native* native;
};

// Rotation about one axis through a pivot, optionally limited. The angle is that of the second body relative
// to the first, right-handed about the axis.
class HingeConstraint : public Constraint
{
public:
    static HingeConstraint* Create(Body* first, Body* second, const Vector4& worldPivot, const Vector4& worldAxis);

    void SetLimits(float minAngle, float maxAngle, float softness = 0.9f);
    float GetAngle() const;

private:
    using Constraint::Constraint;
};

// A ball joint with a cone, plane and twist limit, for ragdoll limbs. The twist axis leaves the pivot along
// the limb; the plane axis is perpendicular to it. The cone limits how far the second body's twist axis leans
// away from the first's, the plane limits its lean toward the plane axis, the twist limits the turn about it.
class RagdollConstraint : public Constraint
{
public:
    static RagdollConstraint* Create(Body* first, Body* second, const Vector4& worldPivot,
                                     const Vector4& worldTwistAxis, const Vector4& worldPlaneAxis);

    void SetConeLimit(float halfAngle);
    void SetPlaneLimits(float minAngle, float maxAngle);
    void SetTwistLimits(float minAngle, float maxAngle);
    void SetSoftness(float softness);
    // Measures twist about this axis (world space, taken into the second body's frame at its current pose)
    // instead of the axis the joint was made with.
    void SetSecondTwistAxis(const Vector4& worldAxis);

private:
    using Constraint::Constraint;

    void ApplyLimits();

    float coneLimit = 1.0f;
    float planeMin = -1.0f;
    float planeMax = 1.0f;
    float twistMin = -1.0f;
    float twistMax = 1.0f;
    float softness = 1.0f;
};

} // namespace phys
