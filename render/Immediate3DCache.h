#pragma once

#include "engine/Singleton.h"
#include "platform/gfx/Immediate.h"

#include <cstdint>
#include <vector>

class Color;
class Vector3;

// Vertex and index storage for immediate 3D drawing that a routine fills in place and hands to the kit in
// one call. The storage only grows, so repeated drawing does not allocate. Positions are in world space,
// and the render states in force are the caller's.
class Immediate3DCache : public Singleton<Immediate3DCache>
{
public:
    Immediate3DCache();

    // The primitive of the next flush, drawn through the index list when indexed.
    void SetPrimitive(gfx::Primitive type, bool indexed);
    // n vertices after those already handed out since the last flush. Growing the storage keeps what was
    // handed out but makes earlier pointers invalid.
    gfx::Vertex3D* AddVertices(int n);
    // n indices after those already handed out; they count vertices from the first one handed out after
    // the last flush.
    uint16_t* AddIndices(int n);
    static void SetVertexPositions(gfx::Vertex3D* vertices, const Vector3* positions, int count);
    static void SetVertexColor(gfx::Vertex3D* vertices, const Color& colour, int count);
    // Draws what was handed out (nothing without a primitive, or when the kit refuses the vertices) and
    // empties the cache; always true.
    bool Flush();

    int GetVertexCount() const { return vertexCount; }
    int GetIndexCount() const { return indexCount; }
    int GetVertexCapacity() const { return int(vertices.size()); }
    int GetIndexCapacity() const { return int(indices.size()); }

private:
    int primitiveType = -1; // none
    bool indexed = false;
    int vertexCount = 0;
    std::vector<gfx::Vertex3D> vertices;
    int indexCount = 0;
    std::vector<uint16_t> indices;
};
