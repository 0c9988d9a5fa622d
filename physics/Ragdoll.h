#pragma once

#include "engine/String.h"
#include "engine/Vector3.h"
#include "platform/phys/Math.h"

#include <vector>

class IniFile;
struct RagdollObject;

namespace phys
{
class Body;
class Constraint;
} // namespace phys

constexpr int RAGDOLL_CONVEX_SHAPES = 1;
constexpr int RAGDOLL_BOX_SHAPES = 2;

// One ragdoll built from the loaded description: its bodies, in the order the description lists them, and the
// hinge and ragdoll joints between them. It holds references on both and never touches the world: its owner
// adds and removes them.
class Ragdoll
{
public:
    struct Part {
        phys::Body* body; // one reference held
        String name;      // the body name, without "Display"
    };

    Ragdoll() = default;
    ~Ragdoll();
    Ragdoll(const Ragdoll&) = delete;
    Ragdoll& operator=(const Ragdoll&) = delete;

    // Makes every used body (mass 10, on layer 21 of the system group, at its description position) and the
    // joints between them; returns the number of objects walked. A body without a shape and a joint without its
    // two bodies are logged and left out. The folder is not used.
    int Build(int shapeKind, int systemGroup, const String& folder);
    phys::Body* FindBody(const char* name) const;
    // Moves the ragdoll rigidly so that its root gets the transform.
    void SetTransform(const phys::Transform& transform);
    void SetLinearVelocity(const Vector3& velocity);
    // Drops every body and joint.
    void Release();

    phys::Body* GetRoot() const { return root; }
    const std::vector<Part>& GetParts() const { return parts; }
    const std::vector<phys::Constraint*>& GetConstraints() const { return constraints; }

    // Wakes the body and moves it, unless it is fixed in a world.
    static void PlaceBody(phys::Body* body, const phys::Transform& transform);
    // The axis a ragdoll joint centres its cone on: the twist axis turned about the plane axis by the middle of
    // the cone's range, negated.
    static Vector3 ConeAxis(const Vector3& twistAxis, const Vector3& planeAxis, float coneMin, float coneMax);

private:
    void MakeBody(IniFile& definition, const RagdollObject& object, int shapeKind, int systemGroup);
    void MakeHinge(IniFile& definition, const String& section);
    void MakeRagdollJoint(IniFile& definition, const String& section);
    // Both bodies of a joint; false (logged) when either is missing.
    bool FindJointBodies(IniFile& definition, const String& section, phys::Body*& a, phys::Body*& b) const;

    phys::Body* root = nullptr;
    std::vector<Part> parts;
    std::vector<phys::Constraint*> constraints; // one reference held on each
};
