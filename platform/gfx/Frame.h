#pragma once

#include "platform/gfx/Matrix.h"

#include <vector>

namespace gfx
{

class Hierarchy;

// A node of a transform hierarchy: its own (modelling) matrix relative to its parent and the world
// matrix that follows from the chain of parents. Children keep the order in which they were added.
class Frame
{
public:
    Frame() = default;
    // Leaves the parent, orphans the children (they keep their modelling matrices) and deletes the
    // hierarchy it carries.
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    Matrix& GetModelling() { return modelling; }
    const Matrix& GetModelling() const { return modelling; }
    // The world matrix: the modelling matrix followed by the parents' world matrix.
    const Matrix& GetWorld() const;

    void Rotate(const Vector& axis, float degrees, Combine combine);
    void Translate(const Vector& offset, Combine combine);
    void Transform(const Matrix& matrix, Combine combine);

    // Moves the child under this frame, taking it from its old parent.
    void AddChild(Frame* child);
    void Detach();
    Frame* GetParent() const { return parent; }
    const std::vector<Frame*>& GetChildren() const { return children; }

    // Deletes the frame and every frame below it, with the skeletons they carry.
    static void DestroyHierarchy(Frame* root);

    // The skeleton whose root bone this frame is, owned while carried; setting another (or null) hands
    // the old one back to the caller. A hierarchy has one carrier.
    void SetHierarchy(Hierarchy* skeleton);
    Hierarchy* GetHierarchy() const { return hierarchy; }
    // This frame and every frame below it, depth first, children in order.
    void CollectSubtree(std::vector<Frame*>& frames);

private:
    Matrix modelling;
    mutable Matrix world;
    Frame* parent = nullptr;
    std::vector<Frame*> children;
    Hierarchy* hierarchy = nullptr;
};

} // namespace gfx
