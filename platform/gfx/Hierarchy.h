#pragma once

#include "platform/gfx/Animation.h"
#include "platform/gfx/Matrix.h"

#include <vector>

namespace gfx
{

class Frame;

// The bones of a skeleton: node i is the i-th frame in depth-first order below (and including) the
// frame that carries the hierarchy. Its matrices pose skins: in local space they are relative to the
// carrier's parent frame, otherwise world matrices.
class Hierarchy
{
public:
    static constexpr int NO_MATRICES = 1;
    static constexpr int LOCAL_SPACE = 2;
    static constexpr int UPDATE_MODELLING = 4;
    static constexpr int UPDATE_WORLD = 8;

    Hierarchy(int nodeCount, int flags);
    // Leaves its carrier frame.
    ~Hierarchy();
    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;

    int GetFlags() const { return flags; }
    void SetFlags(int newFlags) { flags = newFlags; }
    int GetNodeCount() const { return int(nodeIds.size()); }
    std::vector<int> nodeIds;

    // The frame that carries the hierarchy (set by Frame::SetHierarchy).
    Frame* GetCarrier() const { return carrier; }
    // Binds the nodes to the carrier's subtree; false when the subtree has fewer frames than nodes.
    bool Attach();
    void Detach();
    Frame* GetNodeFrame(int node) const { return node >= 0 && node < int(nodes.size()) ? nodes[node] : nullptr; }

    Matrix& GetMatrix(int node) { return matrices[node]; }
    const Matrix& GetMatrix(int node) const { return matrices[node]; }
    // With UPDATE_MODELLING (and an animation playing) the interpolator's poses become the node frames'
    // modelling matrices; with
    // UPDATE_WORLD (or none of the two) the matrices follow the frames.
    void UpdateMatrices();
    // The world matrix of bone i, as skinning uses it.
    Matrix GetBoneWorld(int node) const;
    Interpolator& GetInterpolator() { return interpolator; }

    // A copy with its own matrices and interpolator (same animation and time), not yet carried.
    Hierarchy* Clone() const;

private:
    friend class Frame;

    Matrix GetReference() const;

    int flags;
    Frame* carrier = nullptr;
    std::vector<Frame*> nodes;
    std::vector<Matrix> matrices;
    Interpolator interpolator;
};

} // namespace gfx
