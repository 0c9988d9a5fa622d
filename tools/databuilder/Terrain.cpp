/*
 * Turns a height function into prelit, textured ground triangles, and sorts geometry into a square
 * grid of meshes that end up as world sectors. AddTerrain samples the heights once per grid corner
 * and takes the normal from GroundNormal and the colour from Grey. Sectors hands out its tiles to
 * be filled; MoveInto then empties them into the world, so it has to come last.
 */
#include "tools/databuilder/Terrain.h"

#include "tools/databuilder/Noise.h"

#include "platform/gfx/World.h"

#include <cmath>

uint32_t Grey(float level)
{
    uint32_t c = uint32_t(std::lround(std::fmin(std::fmax(level, 0.0f), 1.0f) * 255.0f));
    return 0xff000000u | c << 16 | c << 8 | c;
}

gfx::Vector GroundNormal(const HeightField& height, float x, float z)
{
    const float e = 0.5f;
    float dx = height(x + e, z) - height(x - e, z);
    float dz = height(x, z + e) - height(x, z - e);
    // The y part is 1 before scaling, so the length is never zero; a rise of 1 per unit along x
    // gives (-1, 1, 0), scaled to unit length.
    return gfx::Normalize({-dx, 2.0f * e, -dz});
}

void AddTerrain(Mesh& mesh, const HeightField& height, float x0, float z0, float size, int cells, uint16_t material,
                float repeat)
{
    float cell = size / float(cells);
    uint16_t first = uint16_t(mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            float x = x0 + i * cell;
            float z = z0 + j * cell;
            gfx::Vertex3D vertex;
            vertex.position = {x, height(x, z), z};
            vertex.normal = GroundNormal(height, x, z);
            float shade = 0.16f + 0.08f * Noise::Fractal(x / 25.0f, z / 25.0f, 61, 3);
            vertex.colour = Grey(shade * (0.7f + 0.3f * vertex.normal.y));
            vertex.u = x / repeat;
            vertex.v = z / repeat;
            mesh.vertices.push_back(vertex);
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Indices have 16 bits, so the mesh may hold at most 65536 vertices with this grid
            // included. Both triangles wind so that their faces point up.
            uint16_t a = uint16_t(first + j * (cells + 1) + i);
            uint16_t b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + cells + 1);
            uint16_t d = uint16_t(c + 1);
            mesh.triangles.push_back({{a, c, b}, material});
            mesh.triangles.push_back({{b, c, d}, material});
        }
    }
}

Sectors::Sectors(float halfSize, int tiles) : halfSize(halfSize), tiles(tiles), meshes(size_t(tiles * tiles)) {}

int Sectors::TileOf(float coordinate) const
{
    int tile = int(std::floor((coordinate + halfSize) / TileSize()));
    // With halfSize 100 and 4 tiles, x = 100 gives 4 and is pulled back to 3; points outside the
    // square go to a border tile.
    return tile < 0 ? 0 : tile >= tiles ? tiles - 1 : tile;
}

Mesh& Sectors::At(const gfx::Vector& point)
{
    return Tile(TileOf(point.x), TileOf(point.z));
}

bool Sectors::MoveInto(gfx::World& world)
{
    bool ok = true;
    for (Mesh& tile : meshes) {
        gfx::WorldSector sector;
        sector.vertices = std::move(tile.vertices);
        sector.triangles = std::move(tile.triangles);
        ok = world.AddSector(std::move(sector)) && ok;
    }
    return ok;
}
