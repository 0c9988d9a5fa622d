#pragma once

#include "platform/phys/Collidable.h"
#include "platform/phys/Math.h"

#include <vector>

namespace phys
{

class Shape;
struct ShapeCastHit;

// A phantom takes part in queries but is never pushed and pushes nothing.
class Phantom : public Collidable
{
public:
    enum class Kind { Aabb, Shape };

    Kind GetKind() const { return kind; }

protected:
    Phantom(Kind kind, Native* native);

private:
    Kind kind;
};

// An axis-aligned box that collects what overlaps it. The world offers it every collidable whose bounding box
// touches the box and that the group filter lets it meet: at once when the phantom is added, and after each
// sub-step while it stays in the world. Rays pass through it.
class AabbPhantom : public Phantom
{
public:
    static AabbPhantom* Create(const Vector4& min, const Vector4& max, uint32_t filterInfo = 0);

    void GetAabb(Vector4& min, Vector4& max) const;

    // In the order the collidables were added.
    const std::vector<Collidable*>& GetOverlapping() const { return overlapping; }

    // Brings the list up to date with the world; the world calls it, owners rarely need to.
    void UpdateOverlaps();
    void ForgetOverlaps();
    void Forget(Collidable* collidable); // the collidable left the world

protected:
    AabbPhantom(const Vector4& min, const Vector4& max, uint32_t filterInfo = 0);

    // Called for each collidable that starts or stops overlapping. The defaults append to and take out of the
    // list; an override may skip a collidable by not calling them.
    virtual void AddOverlapping(Collidable* collidable);
    virtual void RemoveOverlapping(Collidable* collidable);

private:
    Vector4 aabbMin;
    Vector4 aabbMax;
    std::vector<Collidable*> offered;
    std::vector<Collidable*> overlapping;
};

// A phantom with a shape. Rays hit it (reported as a phantom hit); it answers which collidables overlap its
// bounding box and sweeps convex shapes against them.
class ShapePhantom : public Phantom
{
public:
    static ShapePhantom* Create(Shape* shape, const Transform& transform, uint32_t filterInfo = 0);

    Shape* GetShape() const { return shape; }
    Transform GetTransform() const;
    void SetTransform(const Transform& transform);
    void GetAabb(Vector4& min, Vector4& max) const;

    // Bodies whose bounding boxes touch the phantom's and that the filter lets the phantom meet.
    void GetOverlapping(std::vector<Collidable*>& out) const;

    // Sweeps a convex shape from a pose to a point against the overlapping bodies; the closest surface that the
    // sweep moves into wins (sliding along a touching surface, or moving away from it, hits nothing). A body
    // the shape already penetrates at its start is reported with a negative fraction (depth over sweep length),
    // or skipped when ignorePenetration is set. The normal points out of the body hit, toward the cast shape.
    bool LinearCast(const Shape& castShape, const Transform& from, const Vector4& to, bool ignorePenetration,
                    ShapeCastHit& hit) const;

private:
    ShapePhantom(Shape* shape, const Transform& transform, uint32_t filterInfo);
    ~ShapePhantom() override;

    Shape* shape;
};

} // namespace phys
