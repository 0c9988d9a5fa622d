/*
 * Collects vertices and indices for one immediate draw call. Callers set a primitive, write
 * through the pointers they are handed, and then call Flush, which transforms, draws and resets
 * the counts.
 */
#include "render/Immediate3DCache.h"

#include "engine/Vector3.h"
#include "render/PackedColor.h"

#include <algorithm>

namespace
{

constexpr int INITIAL_VERTICES = 100;
constexpr int INITIAL_INDICES = 150;
constexpr int TRANSFORM_FLAGS = 1;

// Hands out n elements after the count, growing the storage when they do not fit.
template <class T> T* HandOut(std::vector<T>& storage, int& count, int n)
{
    // A negative request counts as 0, so the count can't move back over elements already handed
    // out.
    n = std::max(n, 0);
    // With 90 of 100 vertices used, a request for 20 grows the storage to exactly 110.
    if (count + n > int(storage.size())) {
        storage.resize(size_t(count + n));
    }
    T* first = storage.data() + count;
    count += n;
    return first;
}

} // namespace

Immediate3DCache::Immediate3DCache() : vertices(INITIAL_VERTICES), indices(INITIAL_INDICES) {}

void Immediate3DCache::SetPrimitive(gfx::Primitive type, bool newIndexed)
{
    primitiveType = int(type);
    indexed = newIndexed;
}

gfx::Vertex3D* Immediate3DCache::AddVertices(int n)
{
    return HandOut(vertices, vertexCount, n);
}

uint16_t* Immediate3DCache::AddIndices(int n)
{
    return HandOut(indices, indexCount, n);
}

void Immediate3DCache::SetVertexPositions(gfx::Vertex3D* target, const Vector3* positions, int count)
{
    for (int i = 0; i < count; ++i) {
        target[i].position = {positions[i].x, positions[i].y, positions[i].z};
    }
}

void Immediate3DCache::SetVertexColor(gfx::Vertex3D* target, const Color& colour, int count)
{
    uint32_t packed = PackColor(colour);
    for (int i = 0; i < count; ++i) {
        target[i].colour = packed;
    }
}

bool Immediate3DCache::Flush()
{
    if (vertexCount == 0) {
        return true;
    }
    // End belongs only to a successful Transform, so it stays inside this branch.
    if (primitiveType != -1 && gfx::Im3D::Transform(vertices.data(), vertexCount, nullptr, TRANSFORM_FLAGS)) {
        gfx::Primitive primitive = gfx::Primitive(primitiveType);
        if (indexed) {
            gfx::Im3D::RenderIndexedPrimitive(primitive, indices.data(), indexCount);
        } else {
            gfx::Im3D::RenderPrimitive(primitive);
        }
        gfx::Im3D::End();
    }
    // Only the counts are reset. The storage, the primitive and the indexed mode carry over to the
    // next batch.
    vertexCount = 0;
    indexCount = 0;
    return true;
}
