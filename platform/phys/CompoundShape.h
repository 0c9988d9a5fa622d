#pragma once

#include "platform/phys/Shape.h"

#include <vector>

namespace phys
{

// Shapes built from other shapes: a list of shapes sharing one frame, or one shape moved by a transform.
// Each holds a reference on its children.
class CompoundShape : public Shape
{
public:
    bool GetVolumeProperties(MassProperties& out) const override;

protected:
    CompoundShape(ShapeType type, const std::vector<Shape*>& shapes, const std::vector<Transform>& transforms);
    ~CompoundShape() override;

private:
    std::vector<Shape*> children;
    std::vector<Transform> transforms;
};

class ListShape : public CompoundShape
{
public:
    // Null (with a report) for an empty list or a list holding a triangle mesh.
    static ListShape* Create(const std::vector<Shape*>& shapes);

private:
    explicit ListShape(const std::vector<Shape*>& shapes);
};

class TransformShape : public CompoundShape
{
public:
    static TransformShape* Create(Shape* shape, const Transform& transform);

    Transform GetTransform() const;

private:
    TransformShape(Shape* shape, const Transform& transform);
};

} // namespace phys
