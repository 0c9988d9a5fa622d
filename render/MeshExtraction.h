#pragma once

#include "engine/TriangleIndices.h"
#include "engine/Vector3.h"

#include <vector>

class Clump;
class World;

namespace gfx
{
class Atomic;
} // namespace gfx

// Vertex and triangle lists of the kit's geometry for collision meshes. Vertices are the geometry's
// coordinates as stored, without any frame transform; triangle indices point into the returned
// vertex list, offset by the vertices of the sectors or atomics before them. Triangle material
// numbers are not kept.

// New arrays owned by the caller (delete[]), zero-initialised. False when the world has no vertices
// or no triangles: nothing is allocated and the outputs are 0 and null.
bool GetWorldMeshArrays(World* world, int& vertexCount, int& triangleCount, Vector3*& vertices,
                        TriangleIndices*& triangles);
// False at an atomic without vertices or triangles: the arrays are still the caller's to free, filled
// up to that atomic and zero beyond.
bool GetClumpMeshArrays(Clump* clump, int& vertexCount, int& triangleCount, Vector3*& vertices,
                        TriangleIndices*& triangles);

// The same, appended to lists that the caller passes in empty. GetWorldMesh leaves the lists alone
// when it returns false; the other two stop at the first atomic without vertices or triangles.
bool GetWorldMesh(World* world, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles);
bool GetClumpMesh(Clump* clump, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles);
bool GetAtomicMesh(gfx::Atomic* atomic, std::vector<Vector3>& vertices, std::vector<TriangleIndices>& triangles);
