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

// The triangles of one material, as drawn.
struct MaterialRun {
    int material = 0;
    std::vector<uint16_t> indices;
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
bool HasTranslucency(const std::vector<Vertex3D>& vertices);

} // namespace gfx
