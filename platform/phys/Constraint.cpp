/*
 * Builds Bullet hinge and cone-twist joints from a world pivot and axes, and keeps them in Native.
 * Each Create makes one world frame and expresses it in each body's space, so the two frames
 * coincide in the bodies' current poses. A missing second body is replaced by Bullet's fixed body.
 * The ragdoll setters store their values and then call ApplyLimits, which hands all the limits to
 * Bullet together.
 */
#include "platform/phys/Constraint.h"

#include "platform/phys/Body.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"

#include <algorithm>
#include <cmath>

namespace phys
{

struct Constraint::Native {
    std::unique_ptr<btTypedConstraint> constraint;
    btTransform secondFrame; // the second body's frame as first built
};

btTypedConstraint* GetBulletConstraint(Constraint& constraint)
{
    return constraint.GetNative().constraint.get();
}

namespace
{

btRigidBody& RigidOf(Body* body)
{
    return body ? *GetRigidBody(*body) : btTypedConstraint::getFixedBody();
}

// A world frame at the pivot whose x axis is the given axis and whose y axis is as close to "hint" as it can be.
btTransform WorldFrame(const btVector3& pivot, const btVector3& xAxis, const btVector3& hint)
{
    btVector3 x = xAxis.normalized();
    // Takes away the part of hint along x: with x = (1, 0, 0) and hint = (1, 1, 0), y becomes (0,
    // 1, 0).
    btVector3 y = hint - x * x.dot(hint);
    // A hint parallel to x leaves nothing to normalize, so an arbitrary perpendicular is used.
    if (y.length2() < 1e-10f) {
        btVector3 unused;
        btPlaneSpace1(x, y, unused);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    // The constructor takes its values row by row, which puts the three axes in the columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, pivot);
}

btTransform LocalFrame(Body* body, const btTransform& world)
{
    // The fixed body sits at the origin unrotated, so its local frame is the world frame.
    if (!body)
        return world;
    return GetRigidBody(*body)->getWorldTransform().inverse() * world;
}

// Has to pass before anything is built: the constructor and destructor use first without a null
// check, while second may be null.
bool HasFirstBody(Body* first)
{
    if (first)
        return true;
    RaiseReport("Constraint", "constraint without its first body", __FILE__, __LINE__);
    return false;
}

} // namespace

Constraint::Constraint(Body* first, Body* second, Native* native) : first(first), second(second), native(native)
{
    first->AddReference();
    if (second)
        second->AddReference();
}

Constraint::~Constraint()
{
    // The Bullet joint refers to both rigid bodies, so it goes before the references that keep
    // them alive.
    delete native;
    first->RemoveReference();
    if (second)
        second->RemoveReference();
}

HingeConstraint* HingeConstraint::Create(Body* first, Body* second, const Vector4& worldPivot, const Vector4& worldAxis)
{
    if (!HasFirstBody(first))
        return nullptr;
    // Bullet's hinge turns about the frames' z axis.
    btVector3 axis = ToBullet(worldAxis).normalized();
    btVector3 x, y;
    // Completes the axis to a right-handed frame; the direction of x is free, as both bodies get
    // the same one.
    btPlaneSpace1(axis, x, y);
    btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    btTransform frame(basis, ToBullet(worldPivot));
    auto* native = new Native;
    native->secondFrame = LocalFrame(second, frame);
    native->constraint = std::make_unique<btHingeConstraint>(RigidOf(first), RigidOf(second), LocalFrame(first, frame),
                                                             native->secondFrame);
    return new HingeConstraint(first, second, native);
}

// Bullet measures the hinge angle the other way round.
void HingeConstraint::SetLimits(float minAngle, float maxAngle, float softness)
{
    // Negating swaps the ends: 0.2 to 1.0 is passed on as -1.0 to -0.2.
    static_cast<btHingeConstraint*>(GetNative().constraint.get())->setLimit(-maxAngle, -minAngle, softness);
}

float HingeConstraint::GetAngle() const
{
    return -static_cast<btHingeConstraint*>(GetNative().constraint.get())->getHingeAngle();
}

RagdollConstraint* RagdollConstraint::Create(Body* first, Body* second, const Vector4& worldPivot,
                                             const Vector4& worldTwistAxis, const Vector4& worldPlaneAxis)
{
    if (!HasFirstBody(first))
        return nullptr;
    // Bullet's cone twist: twist about the frames' x axis, swing 1 leans x toward y, swing 2 toward z.
    btTransform frame = WorldFrame(ToBullet(worldPivot), ToBullet(worldTwistAxis), ToBullet(worldPlaneAxis));
    auto* native = new Native;
    native->secondFrame = LocalFrame(second, frame);
    native->constraint = std::make_unique<btConeTwistConstraint>(RigidOf(first), RigidOf(second),
                                                                 LocalFrame(first, frame), native->secondFrame);
    auto* constraint = new RagdollConstraint(first, second, native);
    // Gives the new joint the default limits held in the fields.
    constraint->ApplyLimits();
    return constraint;
}

void RagdollConstraint::SetConeLimit(float halfAngle)
{
    coneLimit = halfAngle;
    ApplyLimits();
}

void RagdollConstraint::SetPlaneLimits(float minAngle, float maxAngle)
{
    planeMin = minAngle;
    planeMax = maxAngle;
    ApplyLimits();
}

void RagdollConstraint::SetTwistLimits(float minAngle, float maxAngle)
{
    twistMin = minAngle;
    twistMax = maxAngle;
    ApplyLimits();
}

void RagdollConstraint::SetSoftness(float value)
{
    softness = value;
    ApplyLimits();
}

void RagdollConstraint::SetSecondTwistAxis(const Vector4& worldAxis)
{
    Body* second = GetSecondBody();
    btVector3 axis = ToBullet(worldAxis);
    // A rotation's transpose is its inverse, so this turns the world axis into the second body's
    // space.
    if (second)
        axis = GetRigidBody(*second)->getWorldTransform().getBasis().transpose() * axis;
    const btTransform& old = GetNative().secondFrame;
    // Keeps the pivot, and the old y axis as nearly as the new twist axis allows, since the plane
    // limit is measured toward y.
    GetNative().secondFrame = WorldFrame(old.getOrigin(), axis, old.getBasis().getColumn(1));
    ApplyLimits();
}

void RagdollConstraint::ApplyLimits()
{
    auto* coneTwist = static_cast<btConeTwistConstraint*>(GetNative().constraint.get());
    // The cone-twist joint limits twist symmetrically: turn the second frame so the range is centred on zero.
    float twistCentre = 0.5f * (twistMin + twistMax);
    // Turns a copy: the stored frame stays uncorrected, so repeated calls do not add their turns
    // up.
    btTransform second = GetNative().secondFrame;
    second.setBasis(second.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -twistCentre)));
    coneTwist->setFrames(coneTwist->getAFrame(), second);
    // The swing limit is symmetric too, so the larger magnitude counts: -0.3 to 0.5 gives 0.5.
    float plane = std::max(std::fabs(planeMin), std::fabs(planeMax));
    float cone = std::max(coneLimit, 0.0f);
    // Twist gets half its range: -0.2 to 0.6 has its centre at 0.2 and a span of 0.4. The plane
    // limit can narrow swing 1 but never widen it past the cone.
    coneTwist->setLimit(std::min(cone, plane), cone, std::max(0.5f * (twistMax - twistMin), 0.0f), softness);
}

} // namespace phys
