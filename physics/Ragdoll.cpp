/*
 * Builds rigid bodies and the joints between them from the loaded description, then moves them as
 * one. Build releases the previous set, makes the bodies, looks up the root and only then makes
 * the joints, which find their bodies by name in parts. The parts and constraints lists hold one
 * reference for each entry until Release; root is a borrowed pointer to one of the parts.
 * SetTransform needs that root and does nothing without it, while SetLinearVelocity works on
 * whatever parts exist.
 */
#include "physics/Ragdoll.h"

#include "engine/Debug.h"
#include "engine/Quaternion.h"
#include "physics/IniFile.h"
#include "physics/KitVector.h"
#include "physics/RagdollDefinition.h"
#include "physics/RigidBody.h"
#include "platform/phys/Body.h"
#include "platform/phys/Constraint.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Shape.h"

#include <cmath>

namespace
{

constexpr float PART_MASS = 10.0f;
constexpr float HINGE_LIMIT_SOFTNESS = 0.02f;
constexpr float RAGDOLL_JOINT_SOFTNESS = 0.7f;
constexpr float MIN_CONE_OFFSET = 0.001f;
const char* const ROOT_NAME = "RagdollPelvis";

Vector3 ReadVector(IniFile& definition, const String& section, const char* x, const char* y, const char* z)
{
    return Vector3(definition.GetFloat(section.c_str(), x), definition.GetFloat(section.c_str(), y),
                   definition.GetFloat(section.c_str(), z));
}

Vector3 ReadPosition(IniFile& definition, const String& section)
{
    return ReadVector(definition, section, "PositionX", "PositionY", "PositionZ");
}

Quaternion Normalized(const Quaternion& q)
{
    // A zero quaternion has no direction to keep and becomes the identity instead of being divided
    // by zero.
    float length = std::sqrt(q.Dot(q));
    return length > 0.0f ? q * (1.0f / length) : QUATERNION_IDENTITY;
}

} // namespace

Ragdoll::~Ragdoll()
{
    Release();
}

// The result counts the objects in the description, not the parts made: a body skipped for want of
// a shape still counts. A missing description gives 0, with the previous ragdoll already released.
int Ragdoll::Build(int shapeKind, int systemGroup, const String& /*folder*/)
{
    Release();
    IniFile* definition = GetRagdollDefinition();
    if (!definition) {
        DebugError("Ragdoll::Build: no ragdoll description is loaded\n");
        return 0;
    }
    std::vector<RagdollObject> objects = ListRagdollObjects(*definition);
    for (const RagdollObject& object : objects) {
        if (object.IsUsedBody())
            MakeBody(*definition, object, shapeKind, systemGroup);
    }
    root = FindBody(ROOT_NAME);
    if (!root)
        DebugError("Ragdoll::Build: the description makes no body %s\n", ROOT_NAME);
    // Joints wait for a second pass, so one listed before its bodies still finds them.
    for (const RagdollObject& object : objects) {
        if (object.type == "ConstraintHinge")
            MakeHinge(*definition, object.name);
        else if (object.type == "ConstraintRagdoll")
            MakeRagdollJoint(*definition, object.name);
    }
    return int(objects.size());
}

void Ragdoll::MakeBody(IniFile& definition, const RagdollObject& object, int shapeKind, int systemGroup)
{
    Vector3 position = ReadPosition(definition, object.name);
    String name = object.GetBodyName();
    phys::Shape* shape = FindRagdollShape(name);
    // Without a shape the body is left out, and joints that name it are then refused by
    // FindJointBodies.
    if (!shape) {
        DebugError("Ragdoll::Build: body %s has no shape\n", name.c_str());
        return;
    }
    phys::Shape* box = nullptr;
    if (shapeKind == RAGDOLL_BOX_SHAPES) {
        phys::Vector4 min, max;
        shape->GetAabb(phys::Transform(), min, max);
        box = phys::BoxShape::Create(
            phys::Vector4{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f, 0.0f});
    }
    RigidBodyInfo info;
    info.SetShapeAndMass(box ? box : shape, PART_MASS, phys::MotionType::SphereInertia);
    info.position = ToKit(position);
    phys::Body* body = phys::Body::Create(info);
    // Gives up this method's own reference to the box before the null check, so a failed body does
    // not leak it.
    if (box)
        box->RemoveReference();
    if (!body)
        return;
    body->SetFilterInfo(phys::GroupFilter::CalcFilterInfo(LAYER_GAME_ELEMENTS, systemGroup));
    parts.push_back({body, name});
}

// Both pointers are set on either outcome. A joint whose HasSecondBody is 0 leaves b null and is
// refused like one with an unknown name.
bool Ragdoll::FindJointBodies(IniFile& definition, const String& section, phys::Body*& a, phys::Body*& b) const
{
    a = FindBody(definition.GetString(section.c_str(), "RigidBodyA").c_str());
    b = nullptr;
    if (definition.GetInt(section.c_str(), "HasSecondBody") != 0)
        b = FindBody(definition.GetString(section.c_str(), "RigidBodyB").c_str());
    if (a && b)
        return true;
    DebugError("Ragdoll::Build: joint %s does not join two bodies of the ragdoll\n", section.c_str());
    return false;
}

void Ragdoll::MakeHinge(IniFile& definition, const String& section)
{
    phys::Body *a, *b;
    bool joined = FindJointBodies(definition, section, a, b);
    Vector3 axis = ReadVector(definition, section, "WorldAxisX", "WorldAxisY", "WorldAxisZ");
    Vector3 pivot = ReadPosition(definition, section);
    if (definition.GetInt(section.c_str(), "IsLimited") == 0)
        return;
    float minAngle = definition.GetFloat(section.c_str(), "MinLimitAngle");
    float maxAngle = definition.GetFloat(section.c_str(), "MaxLimitAngle");
    if (!joined)
        return;
    // The bodies are swapped, and with them the sense of the angle.
    phys::HingeConstraint* hinge = phys::HingeConstraint::Create(b, a, ToKit(pivot), ToKit(axis));
    if (!hinge)
        return;
    // With the bodies swapped, limits of -0.2 to 1.0 become -1.0 to 0.2.
    hinge->SetLimits(-maxAngle, -minAngle, HINGE_LIMIT_SOFTNESS);
    constraints.push_back(hinge);
}

void Ragdoll::MakeRagdollJoint(IniFile& definition, const String& section)
{
    const char* name = section.c_str();
    phys::Body *a, *b;
    bool joined = FindJointBodies(definition, section, a, b);
    Vector3 planeAxis = ReadVector(definition, section, "PlaneAxisX", "PlaneAxisY", "PlaneAxisZ");
    Vector3 twistAxis = ReadVector(definition, section, "TwistAxisX", "TwistAxisY", "TwistAxisZ");
    float twistMin = definition.GetFloat(name, "TwistMin");
    float twistMax = definition.GetFloat(name, "TwistMax");
    float coneMin = definition.GetFloat(name, "ConeMin");
    float coneMax = definition.GetFloat(name, "ConeMax");
    float planeMin = definition.GetFloat(name, "PlaneMin");
    float planeMax = definition.GetFloat(name, "PlaneMax");
    Vector3 pivot = ReadPosition(definition, section);
    if (!joined)
        return;
    // The cone is centred on the turned axis while twist is measured about the axis as read. The kit takes the
    // limits as angles; the bodies' swap negates and swaps the plane and twist limits.
    phys::RagdollConstraint* joint = phys::RagdollConstraint::Create(
        b, a, ToKit(pivot), ToKit(ConeAxis(twistAxis, planeAxis, coneMin, coneMax)), ToKit(planeAxis));
    if (!joint)
        return;
    // Half the range is enough because the axis already sits in its middle: -0.2 to 0.6 gives a
    // cone of 0.4 about an axis turned by -0.2.
    joint->SetConeLimit((coneMax - coneMin) * 0.5f);
    joint->SetPlaneLimits(-planeMax, -planeMin);
    joint->SetTwistLimits(-twistMax, -twistMin);
    joint->SetSoftness(RAGDOLL_JOINT_SOFTNESS);
    joint->SetSecondTwistAxis(ToKit(twistAxis));
    constraints.push_back(joint);
}

// Turns the twist axis about the plane axis by the negated middle of the cone's range. A middle
// within 0.001 of zero returns the axis as read.
Vector3 Ragdoll::ConeAxis(const Vector3& twistAxis, const Vector3& planeAxis, float coneMin, float coneMax)
{
    float offset = -(coneMin + coneMax) * 0.5f;
    if (std::fabs(offset) <= MIN_CONE_OFFSET)
        return twistAxis;
    Vector3 axis = planeAxis;
    axis.Normalize(0.0f);
    return Quaternion(offset, axis).Rotate(twistAxis);
}

// The pointer is borrowed from parts and good until Release; with duplicate names the first part
// wins.
phys::Body* Ragdoll::FindBody(const char* name) const
{
    for (const Part& part : parts) {
        if (part.name == name)
            return part.body;
    }
    return nullptr;
}

void Ragdoll::PlaceBody(phys::Body* body, const phys::Transform& transform)
{
    body->Activate();
    // A fixed body that is in a world keeps its place; one outside a world is still moved.
    if (body->IsFixed() && body->GetWorld())
        return;
    body->SetTransform(transform);
}

void Ragdoll::SetTransform(const phys::Transform& transform)
{
    if (!root)
        return;
    // The root's pose is copied before the loop, since the root is itself one of the parts and
    // moving it would change the reference for those after it.
    Quaternion rootRotation = FromKit(root->GetRotation());
    Vector3 rootPosition = FromKit(root->GetPosition());
    Quaternion turn = FromKit(transform.rotation) * rootRotation.Inverse();
    Vector3 target = FromKit(transform.position);
    for (const Part& part : parts) {
        phys::Transform placed;
        // The offset from the root is turned and added to the target: without a turn, a root at y
        // 1 sent to y 5 takes a part at y 2 to y 6.
        placed.position = ToKit(target + turn.Rotate(FromKit(part.body->GetPosition()) - rootPosition));
        placed.rotation = ToKit(Normalized(turn * FromKit(part.body->GetRotation())));
        PlaceBody(part.body, placed);
    }
}

// One velocity for all parts moves the ragdoll as a whole; no spin is set.
void Ragdoll::SetLinearVelocity(const Vector3& velocity)
{
    for (const Part& part : parts) {
        part.body->Activate();
        part.body->SetLinearVelocity(ToKit(velocity));
    }
}

// Clearing the lists keeps a later call, from Build or the destructor, from dropping the same
// references twice.
void Ragdoll::Release()
{
    for (Part& part : parts)
        part.body->RemoveReference();
    for (phys::Constraint* constraint : constraints)
        constraint->RemoveReference();
    parts.clear();
    constraints.clear();
    root = nullptr;
}
