#pragma once

#include "platform/gfx/Matrix.h"

#include <vector>

namespace gfx
{

// A node of a transform hierarchy: its own (modelling) matrix relative to its parent and the world
// matrix that follows from the chain of parents. Children keep the order in which they were added.
class Frame
{
public:
    Frame() = default;
    // Leaves the parent and orphans the children (they keep their modelling matrices).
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

    // Deletes the frame and every frame below it.
    static void DestroyHierarchy(Frame* root);

private:
    Matrix modelling;
    mutable Matrix world;
    Frame* parent = nullptr;
    std::vector<Frame*> children;
};

} // namespace gfx
