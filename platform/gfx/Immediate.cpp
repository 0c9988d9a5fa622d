/*
 * Packs immediate-mode vertices into a Renderer::Batch and submits it. The 2D calls take their
 * vertices directly and may have the batch held instead of drawn at once. The 3D calls work in
 * sequence: Transform stores vertices and an optional matrix in the state here, the render calls
 * draw from it as often as wanted, and End empties it.
 */
#include "platform/gfx/Immediate.h"

#include "platform/gfx/Backdrop.h"
#include "platform/gfx/HeldDraws.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Renderer.h"

#include <vector>

namespace gfx
{
namespace
{

// The vertices handed to Im3D::Transform, kept until Im3D::End.
std::vector<Vertex3D> transformed;
Matrix transformedMatrix;
bool hasMatrix = false;
Im2D::Observer observer2D = nullptr;

bool DrawTransformed(Primitive primitive, const uint16_t* indices, int indexCount)
{
    if (transformed.empty()) {
        LogError("Im3D: nothing transformed");
        return false;
    }
    Renderer::Batch batch;
    batch.primitive = primitive;
    batch.vertices = transformed.data();
    batch.vertexCount = int(transformed.size());
    batch.indices = indices;
    batch.indexCount = indexCount;
    // A null model stands for vertices already in world space; the matrix left from an earlier
    // Transform is not used then.
    batch.model = hasMatrix ? &transformedMatrix : nullptr;
    return Renderer::Draw(batch);
}

} // namespace

namespace Im2D
{

float GetNearScreenZ()
{
    return 0.0f;
}

bool RenderPrimitive(Primitive primitive, const Vertex2D* vertices, int count)
{
    return RenderIndexedPrimitive(primitive, vertices, count, nullptr, 0);
}

bool RenderIndexedPrimitive(Primitive primitive, const Vertex2D* vertices, int count, const uint16_t* indices,
                            int indexCount)
{
    // Null indices are accepted with an index count of zero, which is how RenderPrimitive asks for
    // an unindexed draw.
    if (!vertices || (indexCount > 0 && !indices)) {
        return false;
    }
    if (observer2D) {
        observer2D(vertices, count);
    }
    Renderer::Batch batch;
    batch.primitive = primitive;
    batch.vertices = vertices;
    batch.vertexCount = count;
    batch.indices = indexCount > 0 ? indices : nullptr;
    batch.indexCount = indexCount;
    batch.screenSpace = true;
    // Drawn over any backdrop held.
    Backdrop::BeforeDraw(false);
    // Draw runs only when Hold declines the batch, so a held batch also counts as success.
    return HeldDraws::Hold(batch) || Renderer::Draw(batch);
}

void SetObserver(Observer observer)
{
    observer2D = observer;
}

} // namespace Im2D

namespace Im3D
{

bool Transform(const Vertex3D* vertices, int count, const Matrix* matrix, int)
{
    if (!vertices || count <= 0) {
        return false;
    }
    // A later Transform replaces the stored vertices even without an End between; a rejected one
    // returns earlier and leaves them as they were.
    transformed.assign(vertices, vertices + count);
    hasMatrix = matrix != nullptr;
    if (matrix) {
        transformedMatrix = *matrix;
    }
    return true;
}

bool RenderPrimitive(Primitive primitive)
{
    return DrawTransformed(primitive, nullptr, 0);
}

bool RenderIndexedPrimitive(Primitive primitive, const uint16_t* indices, int indexCount)
{
    if (!indices || indexCount <= 0) {
        return false;
    }
    return DrawTransformed(primitive, indices, indexCount);
}

bool End()
{
    // Render calls after this fail until the next Transform, since DrawTransformed refuses an
    // empty list.
    transformed.clear();
    hasMatrix = false;
    return true;
}

} // namespace Im3D
} // namespace gfx
