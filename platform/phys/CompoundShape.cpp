/*
 * Builds list and transformed shapes on one Bullet compound, which points at the children's native
 * shapes without owning them. The references taken on the children keep those pointers valid until
 * the destructor has freed the compound. The Create functions check the children before anything
 * is built, and volume properties are summed part by part in the compound's frame.
 */
#include "platform/phys/CompoundShape.h"

#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"

namespace phys
{

namespace
{

// Reads transforms[i] for each shape, so transforms must be at least as long as shapes.
Shape::Native* BuildCompound(const std::vector<Shape*>& shapes, const std::vector<Transform>& transforms)
{
    auto* compound = new btCompoundShape(false, int(shapes.size()));
    for (size_t i = 0; i < shapes.size(); ++i)
        compound->addChildShape(ToBullet(transforms[i]), shapes[i]->GetNative().shape.get());
    return new Shape::Native(compound);
}

bool AcceptsChild(const Shape* shape)
{
    if (shape && shape->GetType() != ShapeType::Mesh)
        return true;
    RaiseReport("CompoundShape", "a compound shape needs convex or compound children", __FILE__, __LINE__);
    return false;
}

} // namespace

CompoundShape::CompoundShape(ShapeType type, const std::vector<Shape*>& shapes,
                             const std::vector<Transform>& transforms)
    : Shape(type, BuildCompound(shapes, transforms)), children(shapes), transforms(transforms)
{
    for (Shape* child : children)
        child->AddReference();
}

CompoundShape::~CompoundShape()
{
    GetNative().shape.reset(); // before the children it points at
    for (Shape* child : children)
        child->RemoveReference();
}

bool CompoundShape::GetVolumeProperties(MassProperties& out) const
{
    out = MassProperties{};
    for (size_t i = 0; i < children.size(); ++i) {
        MassProperties part;
        // A failing child ends the sum early, so out may then hold a partial result.
        if (!children[i]->GetVolumeProperties(part))
            return false;
        btMatrix3x3 rotation(ToBullet(transforms[i].rotation));
        // Turns the tensor into the compound's axes before summing: diagonal (1,2,3) under a
        // quarter turn about z becomes (2,1,3).
        part.inertia = FromBullet(rotation * ToBullet(part.inertia) * rotation.transpose());
        part.centerOfMass = FromBullet(ToBullet(transforms[i]) * ToBullet(part.centerOfMass));
        AddVolume(out, part);
    }
    return out.volume > 0.0f;
}

ListShape::ListShape(const std::vector<Shape*>& shapes)
    : CompoundShape(ShapeType::List, shapes, std::vector<Transform>(shapes.size()))
{
}

ListShape* ListShape::Create(const std::vector<Shape*>& shapes)
{
    if (shapes.empty()) {
        RaiseReport("ListShape", "empty shape list", __FILE__, __LINE__);
        return nullptr;
    }
    for (Shape* shape : shapes) {
        if (!AcceptsChild(shape))
            return nullptr;
    }
    return new ListShape(shapes);
}

TransformShape::TransformShape(Shape* shape, const Transform& transform)
    : CompoundShape(ShapeType::Transformed, {shape}, {transform})
{
}

TransformShape* TransformShape::Create(Shape* shape, const Transform& transform)
{
    return AcceptsChild(shape) ? new TransformShape(shape, transform) : nullptr;
}

Transform TransformShape::GetTransform() const
{
    auto* compound = static_cast<btCompoundShape*>(GetNative().shape.get());
    // The rotation comes back from Bullet's matrix, so its quaternion may have the opposite sign
    // of the one given, for the same rotation.
    return FromBullet(compound->getChildTransform(0));
}

} // namespace phys
