/*
 * Ties a skeleton's numbered nodes to the frames below its carrier and computes their matrices.
 * The carrier must be set before Attach binds the nodes; UpdateMatrices then writes the
 * animation's poses into the frames and reads their world matrices back.
 */
#include "platform/gfx/Hierarchy.h"

#include "platform/gfx/Frame.h"
#include "platform/gfx/Log.h"

namespace gfx
{

Hierarchy::Hierarchy(int nodeCount, int flags)
    : nodeIds(nodeCount), flags(flags), matrices(nodeCount), interpolator(nodeCount)
{
    for (int i = 0; i < nodeCount; ++i) {
        nodeIds[i] = i;
    }
}

Hierarchy::~Hierarchy()
{
    if (carrier) {
        carrier->SetHierarchy(nullptr);
    }
}

bool Hierarchy::Attach()
{
    // Cleared first, so a failed Attach leaves nothing bound and UpdateMatrices does nothing.
    nodes.clear();
    if (!carrier) {
        return false;
    }
    std::vector<Frame*> frames;
    carrier->CollectSubtree(frames);
    if (int(frames.size()) < GetNodeCount()) {
        LogError("hierarchy: %d nodes but only %d frames", GetNodeCount(), int(frames.size()));
        return false;
    }
    nodes.assign(frames.begin(), frames.begin() + GetNodeCount());
    return true;
}

void Hierarchy::Detach()
{
    nodes.clear();
}

Matrix Hierarchy::GetReference() const
{
    return carrier && carrier->GetParent() ? carrier->GetParent()->GetWorld() : Matrix();
}

void Hierarchy::UpdateMatrices()
{
    if (nodes.empty()) {
        return;
    }
    if ((flags & UPDATE_MODELLING) && interpolator.GetAnimation()) {
        for (int i = 0; i < GetNodeCount(); ++i) {
            const KeyFrame& pose = interpolator.GetPose(i);
            nodes[i]->GetModelling() = Matrix::FromRotation(pose.rotation, pose.translation);
        }
    }
    Matrix toLocal = flags & LOCAL_SPACE ? GetReference().Inverse() : Matrix();
    // A loop of its own, because a node's world matrix depends on its parents' modelling matrices,
    // which must all be posed first.
    for (int i = 0; i < GetNodeCount(); ++i) {
        matrices[i] = nodes[i]->GetWorld() * toLocal;
    }
}

Matrix Hierarchy::GetBoneWorld(int node) const
{
    // Undoes the inverse that UpdateMatrices multiplied in for local space.
    return flags & LOCAL_SPACE ? matrices[node] * GetReference() : matrices[node];
}

Hierarchy* Hierarchy::Clone() const
{
    // Carrier and nodes are not copied: the clone needs SetHierarchy and Attach before it can
    // follow frames.
    Hierarchy* copy = new Hierarchy(GetNodeCount(), flags);
    copy->nodeIds = nodeIds;
    copy->matrices = matrices;
    copy->interpolator = interpolator;
    return copy;
}

} // namespace gfx
