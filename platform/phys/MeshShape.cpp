/*
 * Wraps a caller's triangle mesh and a prebuilt tree in a Bullet mesh shape. Create checks the
 * mesh and its match with the tree before allocating anything, and destruction runs from the shape
 * to the array and tree it points at.
 */
#include "platform/phys/MeshShape.h"

#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace phys
{

struct MeshShape::MeshNative : Shape::Native {
    MeshNative(btTriangleIndexVertexArray* array, btCollisionShape* shape) : Native(shape), array(array) {}
    ~MeshNative() override { shape.reset(); } // the shape reads the array until it is gone

    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshShape::MeshShape(Native* native, const MeshData& mesh, MeshTree* tree)
    : Shape(ShapeType::Mesh, native), mesh(mesh), tree(tree)
{
    tree->AddReference();
}

MeshShape::~MeshShape()
{
    GetNative().shape.reset(); // before the tree it points at
    tree->RemoveReference();
}

MeshShape* MeshShape::Create(const MeshData& mesh, MeshTree* tree, float radius)
{
    if (!IsValidMesh(mesh))
        return nullptr;
    // Matches hashes the whole mesh again, so changed vertices or indices are caught even when the
    // counts agree.
    if (!tree || !tree->Matches(mesh)) {
        RaiseReport("MeshShape", "mesh tree built for other geometry", __FILE__, __LINE__);
        return nullptr;
    }
    btTriangleIndexVertexArray* array = MakeMeshArray(*tree, mesh);
    // Quantized, but told not to build a tree of its own, since the shared one is set next.
    auto* shape = new btBvhTriangleMeshShape(array, true, false);
    shape->setOptimizedBvh(GetTreeBvh(*tree));
    shape->setMargin(radius);
    return new MeshShape(new MeshNative(array, shape), mesh, tree);
}

} // namespace phys
