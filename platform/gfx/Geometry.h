#pragma once

#include "platform/gfx/Immediate.h"

#include <cstdint>
#include <vector>

namespace gfx
{

class Material;
class Skin;

struct Sphere {
    Vector centre;
    float radius = 0.0f;
};

struct GeometryTriangle {
    uint16_t vertex[3] = {0, 0, 0};
    uint16_t material = 0;
};

// A part of a list of indices, in indices, each index counted from the base vertex.
struct IndexRange {
    int first = 0;
    int count = 0;
    int baseVertex = 0;
};

// The triangles of one material, as drawn.
struct MaterialRun {
    int material = 0;
    std::vector<uint16_t> indices;
    // The parts of the indices whose triangles close surfaces around their insides, all turned one way:
    // winding +1 where their corners run counter-clockwise (right-handed) seen from outside, -1 clockwise;
    // and the parts of the other triangles. Without closed parts, winding is 0 and both lists are empty.
    std::vector<IndexRange> closedParts;
    std::vector<IndexRange> openParts;
    int winding = 0;
    // With closed parts, the indices again with the closed parts' triangles first and then the others, each in
    // their order: drawn apart, each kind is one range; closedCount indices are closed.
    std::vector<uint16_t> closedFirst;
    int closedCount = 0;
};

// A mesh with one set of vertices (position, normal, prelit colour, texture coordinates), its
// materials and an optional skin. Vertices carry prelit colours; geometry without them has black,
// opaque prelit colours. Shared by reference count between clones.
class Geometry
{
public:
    Geometry() = default;
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    void AddRef() { ++references; }
    void Release();

    // Editable in place between Lock and Unlock; Unlock rebuilds what drawing derives from them.
    std::vector<Vertex3D> vertices;
    std::vector<GeometryTriangle> triangles;
    Vertex3D* Lock() { return vertices.data(); }
    void Unlock();

    // Owned; added in the order the triangles' material numbers refer to.
    void AddMaterial(Material* material) { materials.push_back(material); }
    int GetMaterialCount() const { return int(materials.size()); }
    Material* GetMaterial(int index) const;
    const std::vector<Material*>& GetMaterials() const { return materials; }
    // Owned.
    void SetSkin(Skin* newSkin);
    Skin* GetSkin() const { return skin; }

    const Sphere& GetBoundingSphere() const { return boundingSphere; }
    bool HasTranslucentVertices() const { return translucentVertices; }
    const std::vector<MaterialRun>& GetRuns() const { return runs; }
    // Counts up at every Unlock, so that cached copies know when they are stale.
    int GetVersion() const { return version; }

private:
    ~Geometry();

    std::vector<Material*> materials;
    Skin* skin = nullptr;
    Sphere boundingSphere;
    bool translucentVertices = false;
    std::vector<MaterialRun> runs;
    int version = 0;
    int references = 1;
};

// Builds a sphere around the points and the material runs of the triangles.
Sphere BoundingSphereOf(const std::vector<Vertex3D>& vertices);
std::vector<MaterialRun> RunsOf(const std::vector<GeometryTriangle>& triangles);
// Finds the run's closed parts: triangles joined edge to edge where every edge of theirs meets exactly one other in
// the opposite direction, enclosing a volume the same way round as the first such part.
void FindClosedParts(const std::vector<Vertex3D>& vertices, MaterialRun& run);
bool HasTranslucency(const std::vector<Vertex3D>& vertices);

} // namespace gfx
