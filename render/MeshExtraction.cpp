/*
 * Gathers kit geometry into one vertex list and one triangle list. The list functions walk a
 * world's sectors or a clump's atomics and append each mesh through AppendMesh, which keeps the
 * indices valid in the combined list. The array functions call the list functions and copy the
 * result into new arrays for callers that need raw pointers.
 */
#include "render/MeshExtraction.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/World.h"
#include "render/Clump.h"
#include "render/World.h"

#include <algorithm>

namespace
{

// Appends one mesh, its triangles offset by the vertices already in the list.
void AppendMesh(const std::vector<gfx::Vertex3D>& source, const std::vector<gfx::GeometryTriangle>& sourceTriangles,
                std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles)
{
    // Taken before the vertices are appended. With 100 vertices already in the list, triangle (0,
    // 1, 2) becomes (100, 101, 102).
    int offset = int(vertices.size());
    for (const gfx::Vertex3D& v : source) {
        vertices.emplace_back(v.position.x, v.position.y, v.position.z);
    }
    for (const gfx::GeometryTriangle& t : sourceTriangles) {
        triangles.push_back({t.vertex[0] + offset, t.vertex[1] + offset, t.vertex[2] + offset});
    }
}

// Hands the lists out as new arrays of the given sizes; entries beyond the lists stay zero.
void ToArrays(const std::vector<Vector3>& vertexList, const std::vector<TriangleIndices>& triangleList, int vertexCount,
              int triangleCount, Vector3*& vertices, TriangleIndices*& triangles)
{
    // The trailing parentheses zero the elements, which matters when the list is shorter than the
    // count.
    vertices = new Vector3[vertexCount]();
    triangles = new TriangleIndices[triangleCount]();
    // Copies no more than the list holds, as a clump's list may have stopped early.
    std::copy_n(vertexList.begin(), std::min(int(vertexList.size()), vertexCount), vertices);
    std::copy_n(triangleList.begin(), std::min(int(triangleList.size()), triangleCount), triangles);
}

} // namespace

bool GetWorldMeshArrays(World* world, int& vertexCount, int& triangleCount, Vector3*& vertices,
                        TriangleIndices*& triangles)
{
    // Set before anything can fail, so a caller sees 0 and null on false and can still call
    // delete[].
    vertexCount = 0;
    triangleCount = 0;
    vertices = nullptr;
    triangles = nullptr;
    std::vector<Vector3> vertexList;
    std::vector<TriangleIndices> triangleList;
    if (!GetWorldMesh(world, vertexList, triangleList)) {
        return false;
    }
    vertexCount = int(vertexList.size());
    triangleCount = int(triangleList.size());
    ToArrays(vertexList, triangleList, vertexCount, triangleCount, vertices, triangles);
    return true;
}

bool GetClumpMeshArrays(Clump* clump, int& vertexCount, int& triangleCount, Vector3*& vertices,
                        TriangleIndices*& triangles)
{
    std::vector<gfx::Atomic*> atomics;
    if (clump) {
        clump->GetAtomics(atomics);
    }
    vertexCount = 0;
    triangleCount = 0;
    // Counts every atomic, including those after one that stops GetClumpMesh. With 10, 0 and 5
    // vertices the count is 15, but the list ends at 10 and the last 5 entries stay zero.
    for (const gfx::Atomic* atomic : atomics) {
        if (const gfx::Geometry* geometry = atomic->GetGeometry()) {
            vertexCount += int(geometry->vertices.size());
            triangleCount += int(geometry->triangles.size());
        }
    }
    std::vector<Vector3> vertexList;
    std::vector<TriangleIndices> triangleList;
    // A null clump has no atomics and so counts as complete: the result is true with two arrays of
    // length 0.
    bool complete = GetClumpMesh(clump, vertexList, triangleList);
    ToArrays(vertexList, triangleList, vertexCount, triangleCount, vertices, triangles);
    return complete;
}

bool GetWorldMesh(World* world, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles)
{
    const gfx::World* kitWorld = world ? world->GetRwWorld() : nullptr;
    if (!kitWorld) {
        return false;
    }
    size_t vertexSum = 0;
    size_t triangleSum = 0;
    for (const gfx::WorldSector& sector : kitWorld->GetSectors()) {
        vertexSum += sector.vertices.size();
        triangleSum += sector.triangles.size();
    }
    // Tests the sums, so single empty sectors are fine. It comes before any append, which is why
    // the lists stay untouched on false.
    if (vertexSum == 0 || triangleSum == 0) {
        return false;
    }
    // Room for everything at once, on top of what the lists already hold, so the appends don't
    // reallocate.
    vertices.reserve(vertices.size() + vertexSum);
    triangles.reserve(triangles.size() + triangleSum);
    for (const gfx::WorldSector& sector : kitWorld->GetSectors()) {
        AppendMesh(sector.vertices, sector.triangles, vertices, triangles);
    }
    return true;
}

bool GetClumpMesh(Clump* clump, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles)
{
    std::vector<gfx::Atomic*> atomics;
    if (clump) {
        clump->GetAtomics(atomics);
    }
    for (gfx::Atomic* atomic : atomics) {
        if (!GetAtomicMesh(atomic, vertices, triangles)) {
            // Meshes appended from earlier atomics stay in the lists; a caller that wants all or
            // nothing must clear them.
            return false;
        }
    }
    return true;
}

bool GetAtomicMesh(gfx::Atomic* atomic, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles)
{
    const gfx::Geometry* geometry = atomic ? atomic->GetGeometry() : nullptr;
    // Checked before appending, so a refused atomic adds nothing, not even vertices without
    // triangles.
    if (!geometry || geometry->vertices.empty() || geometry->triangles.empty()) {
        return false;
    }
    AppendMesh(geometry->vertices, geometry->triangles, vertices, triangles);
    return true;
}
