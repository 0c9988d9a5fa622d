#pragma once

#include "platform/gfx/Geometry.h"

#include <functional>
#include <vector>

namespace gfx
{

class Camera;
class Light;
class Material;
class Stream;

struct BoundingBox {
    Vector minimum;
    Vector maximum;
};

// A large triangle of a sector, or two that make a flat convex quad, which hides what lies behind it while
// its run's material draws opaque.
struct SectorOccluder {
    uint16_t run = 0;
    int corners = 3;
    uint16_t vertex[4] = {0, 0, 0, 0}; // in order round it
};

// A part of a sector's ground plan, bounding the triangles whose middles lie in it.
struct SectorBlock {
    Vector centre;
    float radius = -1.0f; // below 0: no triangles
    BoundingBox box;
    std::vector<SectorOccluder> occluders;
};

// A sector of the static level geometry: at most 65536 vertices, triangles with material numbers into
// the world's materials.
struct WorldSector {
    std::vector<Vertex3D> vertices;
    std::vector<GeometryTriangle> triangles;
    // Rebuilt by World::AddSector. Each run holds its triangles block by block, so that the blocks in view
    // draw as a few ranges of its indices: blockStarts[run][block] is where the block's indices start in the
    // run, and blockStarts[run][blocks.size()] is the run's end.
    BoundingBox box;
    bool translucentVertices = false;
    std::vector<MaterialRun> runs;
    std::vector<SectorBlock> blocks;
    std::vector<std::vector<int>> blockStarts;
    // Where its runs lie among the world's joined runs: for each run, the joined run and where its indices
    // start there; its vertices start at baseVertex of the joined vertices.
    std::vector<int> joinedRuns;
    std::vector<int> joinedStarts;
    int baseVertex = 0;
};

// The sectors' triangles joined material by material, so that a view of opaque sectors draws few calls: the
// vertices of every sector, each after the one before, and runs that each hold the indices of the sectors' runs of
// one material, counted from their sector's first vertex. A material may have more than one joined run: each
// sector's runs lie in joined runs in the sector's own order, which shows where two of its surfaces coincide.
struct JoinedSectors {
    std::vector<Vertex3D> vertices;
    std::vector<MaterialRun> runs;
    int version = 0;
};

// A crossing of a line test: the sector and triangle hit and where along the line (0 at the start,
// 1 at the end).
struct LineHit {
    const WorldSector* sector = nullptr;
    int triangle = 0;
    float distance = 0.0f;
    Vector point;
    Vector normal;
};

// The static level: sectors, their materials, and the cameras and lights placed in it.
class World
{
public:
    explicit World(const BoundingBox& box) : box(box) {}
    // Takes the cameras and lights out; deletes the materials.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const BoundingBox& GetBoundingBox() const { return box; }
    // Owned; in the order the triangles' material numbers refer to.
    void AddMaterial(Material* material) { materials.push_back(material); }
    int GetMaterialCount() const { return int(materials.size()); }
    Material* GetMaterial(int index) const;
    const std::vector<Material*>& GetMaterials() const { return materials; }
    // False for a sector with too many vertices or a triangle out of range.
    bool AddSector(WorldSector sector);
    const std::vector<WorldSector>& GetSectors() const { return sectors; }

    // A camera or light is in at most one world; adding it here takes it from the other.
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddLight(Light* light);
    void RemoveLight(Light* light);
    const std::vector<Light*>& GetLights() const { return lights; }

    // Draws the sectors in view of the current camera, lit by the lights that light the world; of a sector
    // in view, only its blocks in view that its own large opaque triangles and those of the camera's other
    // surfaces drawn so far do not hide. Without a translucent sector in view, they draw as the joined runs,
    // one call each, nearest sector first within each.
    bool Render() const;
    // Reports the crossings of the segment, nearest first, until the callback returns false.
    void IntersectLine(const Vector& from, const Vector& to, const std::function<bool(const LineHit&)>& callback) const;

    // The body of a world chunk (see CHUNK_WORLD); textures are read through the image search path. A
    // texture that cannot be read leaves its material untextured and sets the engine error
    // ERROR_TEXTURES_MISSING. Null (and a log line) for bad data. A world read undrawn is there for its
    // triangles alone: its sectors get none of what drawing needs (runs, blocks), and it draws nothing.
    static World* Read(Stream& stream, bool drawn = true);
    void Write(Stream& stream) const;
    // A whole file: one world chunk holding Write's body.
    bool WriteFile(const char* name) const;

private:
    BoundingBox box;
    std::vector<Material*> materials;
    std::vector<WorldSector> sectors;
    JoinedSectors joined;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    bool drawn = true;
};

} // namespace gfx
