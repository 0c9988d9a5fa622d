/*
 * Keeps a tree of transform nodes linked both ways: a parent lists its children and each child
 * points back, so a change of place updates both sides. World matrices are built on request by
 * walking up the parents, so editing a modelling matrix needs no notification. A carried hierarchy
 * is linked both ways too, and SetHierarchy keeps the two pointers in step.
 */
#include "platform/gfx/Frame.h"

#include "platform/gfx/Hierarchy.h"

#include <algorithm>

namespace gfx
{

Frame::~Frame()
{
    // The hierarchy's destructor calls SetHierarchy(nullptr) on this frame, so it must run while
    // the frame is still whole.
    delete hierarchy;
    Detach();
    for (Frame* child : children) {
        child->parent = nullptr;
    }
}

const Matrix& Frame::GetWorld() const
{
    // Recomputed on every call: hierarchies are shallow and this never goes stale.
    world = parent ? modelling * parent->GetWorld() : modelling;
    return world;
}

void Frame::Rotate(const Vector& axis, float degrees, Combine combine)
{
    modelling.Rotate(axis, degrees, combine);
}

void Frame::Translate(const Vector& offset, Combine combine)
{
    modelling.Translate(offset, combine);
}

void Frame::Transform(const Matrix& matrix, Combine combine)
{
    modelling.Transform(matrix, combine);
}

void Frame::AddChild(Frame* child)
{
    for (Frame* ancestor = this; ancestor; ancestor = ancestor->parent) {
        if (ancestor == child) {
            return; // a frame cannot become its own descendant
        }
    }
    if (!child) {
        return;
    }
    child->Detach();
    child->parent = this;
    children.push_back(child);
}

void Frame::Detach()
{
    if (!parent) {
        return;
    }
    std::vector<Frame*>& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent = nullptr;
}

void Frame::DestroyHierarchy(Frame* root)
{
    if (!root) {
        return;
    }
    // Each child's destructor detaches it from this list, which is what shortens the list and ends
    // the loop.
    while (!root->children.empty()) {
        DestroyHierarchy(root->children.back());
    }
    delete root;
}

void Frame::SetHierarchy(Hierarchy* skeleton)
{
    if (hierarchy == skeleton) {
        return;
    }
    if (hierarchy) {
        hierarchy->Detach();
        hierarchy->carrier = nullptr;
    }
    // The earlier carrier lets go first; otherwise two frames would hold, and later delete, the
    // same skeleton.
    if (skeleton && skeleton->carrier) {
        skeleton->carrier->SetHierarchy(nullptr);
    }
    hierarchy = skeleton;
    if (skeleton) {
        skeleton->carrier = this;
    }
}

void Frame::CollectSubtree(std::vector<Frame*>& frames)
{
    frames.push_back(this);
    for (Frame* child : children) {
        child->CollectSubtree(frames);
    }
}

} // namespace gfx
