#pragma once

#include "tools/databuilder/Mesh.h"

#include <cstdint>
#include <functional>

// Ground heights by position, y up.
using HeightField = std::function<float(float x, float z)>;

// An opaque grey prelit colour, 0 black to 1 white.
uint32_t Grey(float level);
gfx::Vector GroundNormal(const HeightField& height, float x, float z);
// A square of ground from (x0, z0) as a grid of shared vertices with smooth normals; hollows are prelit
// a little darker. The texture repeats every so many units: eight where the eye is close.
void AddTerrain(Mesh& mesh, const HeightField& height, float x0, float z0, float size, int cells, uint16_t material,
                float repeat = 8.0f);

namespace gfx
{
class World;
}

// A square level ground cut into square sectors, so that the renderer can leave out what is behind the
// camera: each thing goes into the sector below its reference point.
class Sectors
{
public:
    Sectors(float halfSize, int tiles);

    float TileSize() const { return 2.0f * halfSize / float(tiles); }
    // The corner of lowest x and z of the tile.
    float TileStart(int index) const { return -halfSize + float(index) * TileSize(); }
    int GetTileCount() const { return tiles; }
    Mesh& Tile(int x, int z) { return meshes[size_t(z * tiles + x)]; }
    Mesh& At(const gfx::Vector& point);
    // The sectors into the world, emptied.
    bool MoveInto(gfx::World& world);

private:
    int TileOf(float coordinate) const;

    float halfSize;
    int tiles;
    std::vector<Mesh> meshes;
};
