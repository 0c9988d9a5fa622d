#pragma once

#include "platform/phys/MeshTree.h"
#include "platform/phys/Shape.h"

namespace phys
{

// A static triangle mesh with its query tree. The vertex and index arrays stay the caller's, who keeps them
// while the shape lives; the shape holds a reference on the tree. Meshes have no inside: only fixed or
// keyframed bodies use them.
class MeshShape : public Shape
{
public:
    struct MeshNative;

    // Null (with a report) for an invalid mesh or a tree built for other geometry.
    static MeshShape* Create(const MeshData& mesh, MeshTree* tree, float radius = 0.02f);

    MeshTree* GetTree() const { return tree; }

private:
    MeshShape(Native* native, const MeshData& mesh, MeshTree* tree);
    ~MeshShape() override;

    MeshData mesh;
    MeshTree* tree;
};

} // namespace phys
