#pragma once

#include "platform/phys/Math.h"
#include "platform/phys/Referenced.h"

#include <cstdint>
#include <vector>

namespace phys
{

class Action;
class Body;
class Collidable;
class Constraint;
class GroupFilter;
class Phantom;
class Shape;

struct WorldInfo {
    Vector4 gravity{0.0f, -9.8f, 0.0f, 0.0f};
    float extent = 25000.0f; // half the side of the world's cube; a body that leaves it is reported and frozen
    float solverTau = 0.6f;
    float solverDamping = 1.0f;
    int solverIterations = 10;
};

struct RayInput {
    Vector4 from;
    Vector4 to;
    uint32_t filterInfo = 0;
    const Collidable* ignore = nullptr; // never reported
    bool hitPhantoms = true;
};

// Closest hit of a ray. A collidable whose solid contains the ray's start is never reported.
struct RayHit {
    Collidable* collidable = nullptr;
    float fraction = 1.0f; // 0 at the start of the ray, 1 at its end
    Vector4 point;
    Vector4 normal; // unit length, out of the surface hit; zero when degenerate

    bool HasHit() const { return collidable != nullptr; }
    bool IsPhantom() const;
};

struct ShapeCastHit {
    Collidable* collidable = nullptr;
    float fraction = 1.0f; // negative for a shape that penetrates the collidable at its start
    Vector4 point;
    Vector4 normal; // out of the collidable, toward the cast shape

    bool HasHit() const { return collidable != nullptr; }
};

// The simulated world. It holds one reference on everything added to it and releases all of it when it goes.
// Removing a body also removes its constraints and the actions on it.
class World : public Referenced
{
public:
    struct Native;

    explicit World(const WorldInfo& info = WorldInfo());

    Vector4 GetGravity() const;
    void SetGravity(const Vector4& gravity);

    // Takes a reference on the filter; without one every pair collides.
    void SetGroupFilter(GroupFilter* filter);
    GroupFilter* GetGroupFilter() const { return filter; }
    bool IsCollisionEnabled(uint32_t filterInfoA, uint32_t filterInfoB) const;
    // Drops the cached pairs the filter no longer allows and finds the newly allowed ones; Step does this by
    // itself after the filter's table changed.
    void UpdateCollisionFilter();

    // Advances the world by exactly one sub-step of the given length; a length of 0 or less does nothing.
    void Step(float stepLength);
    int GetStepCount() const { return stepCount; }
    float GetLastStepLength() const { return lastStepLength; }

    // Add and Remove answer false (and change nothing) for an object already in a world or not in this one.
    bool AddBody(Body* body);
    bool RemoveBody(Body* body);
    bool AddPhantom(Phantom* phantom);
    bool RemovePhantom(Phantom* phantom);
    bool AddAction(Action* action);
    bool RemoveAction(Action* action);
    bool AddConstraint(Constraint* constraint);
    bool RemoveConstraint(Constraint* constraint);

    const std::vector<Body*>& GetBodies() const { return bodies; }
    const std::vector<Action*>& GetActions() const { return actions; }
    const std::vector<Constraint*>& GetConstraints() const { return constraints; }

    // Closest hit along the segment among the bodies and shape phantoms (AABB phantoms have no surface).
    bool CastRay(const RayInput& input, RayHit& hit) const;
    // Sweeps a convex shape against the bodies (phantoms are passed).
    bool LinearCast(const Shape& castShape, const Transform& from, const Vector4& to, uint32_t filterInfo,
                    ShapeCastHit& hit) const;
    // Collidables whose bounding boxes touch the box and that the filter lets a collidable of filterInfo meet.
    void GetAabbOverlaps(const Vector4& min, const Vector4& max, uint32_t filterInfo,
                         std::vector<Collidable*>& out) const;

    // Re-evaluates the pairs of one collidable after its filter value changed.
    void RefreshPairs(Collidable& collidable);

    Native& GetNative() const { return *native; }
    void ApplyActions(float stepLength); // called by the step itself

private:
    ~World() override;

    void AfterStep();
    void FreezeEscapedBodies();
    void RemoveConstraintsAndActionsOf(Body* body);
    void ForgetInPhantoms(Collidable* collidable);

    Native* native;
    GroupFilter* filter = nullptr;
    int filterRevision = -1;
    float extent;
    int stepCount = 0;
    float lastStepLength = 0.0f;
    std::vector<Body*> bodies;
    std::vector<Phantom*> phantoms;
    std::vector<Action*> actions;
    std::vector<Constraint*> constraints;
};

} // namespace phys
