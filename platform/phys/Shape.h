#pragma once

#include "platform/phys/Math.h"
#include "platform/phys/Referenced.h"

namespace phys
{

enum class ShapeType { Box, Sphere, Capsule, ConvexHull, Mesh, List, Transformed };

// A collision shape. Shapes are reference counted and shared: a body, a phantom or a compound shape holds one
// reference on each shape it uses.
class Shape : public Referenced
{
public:
    struct Native;

    ShapeType GetType() const { return type; }
    bool IsConvex() const;

    // Bounding box of the shape placed at a transform, collision margin included.
    void GetAabb(const Transform& transform, Vector4& min, Vector4& max) const;

    // Volume, centroid and inertia of the solid shape at density 1 (mass = volume). False for shapes without
    // an inside (triangle meshes).
    virtual bool GetVolumeProperties(MassProperties& out) const;
    // The same scaled to a solid body of the given mass.
    bool GetMassProperties(float mass, MassProperties& out) const;

    Native& GetNative() const { return *native; }

protected:
    Shape(ShapeType type, Native* native);
    ~Shape() override;

private:
    ShapeType type;
    Native* native;
};

// A box centred on its origin. Its half extents can be changed in place; bodies using it follow at their
// next step (their bounding boxes are refreshed every step). Its edges are rounded by its collision margin,
// which lies inside the half extents: 0.04 (a tenth of the thinnest side at most) unless asked otherwise.
class BoxShape : public Shape
{
public:
    static BoxShape* Create(const Vector4& halfExtents, float margin = 0.04f);

    Vector4 GetHalfExtents() const;
    void SetHalfExtents(const Vector4& halfExtents);
    // How often a box's faces were found since the process started: a size made before takes them from a table.
    static int GetFaceBuildCount();
    bool GetVolumeProperties(MassProperties& out) const override;

private:
    BoxShape(Native* native, float margin) : Shape(ShapeType::Box, native), margin(margin) {}

    float margin;
};

class SphereShape : public Shape
{
public:
    static SphereShape* Create(float radius);

    float GetRadius() const;
    bool GetVolumeProperties(MassProperties& out) const override;

private:
    explicit SphereShape(Native* native) : Shape(ShapeType::Sphere, native) {}
};

// A capsule along its local y axis: a cylinder of the given height between two half spheres.
class CapsuleShape : public Shape
{
public:
    static CapsuleShape* Create(float radius, float height);

    float GetRadius() const;
    float GetHeight() const;
    bool GetVolumeProperties(MassProperties& out) const override;

private:
    explicit CapsuleShape(Native* native) : Shape(ShapeType::Capsule, native) {}
};

} // namespace phys
