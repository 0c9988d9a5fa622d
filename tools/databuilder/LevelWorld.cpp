// The demo level's world "objects\level.bsp": terrain, roads, houses, the church and the garden walls,
// cut into square sectors so that the renderer can leave out what is behind the camera. Every vertex is
// prelit with a little light of its own; the level's lights add the rest.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Buildings.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Terrain.h"
#include "tools/databuilder/Village.h"

#include "platform/gfx/World.h"

#include <cmath>

namespace
{

constexpr int TILES = 8;
constexpr int CELLS = 20; // per tile and side
constexpr float WALL_HEIGHT = 1.3f;
constexpr float WALL_THICKNESS = 0.5f;

gfx::Vector Lifted(const gfx::Vector& point)
{
    gfx::Vector ground = Village::OnGround(point.x, point.z);
    ground.y += Village::ROAD_LIFT;
    return ground;
}

// A strip a little above the ground along each road's centre line.
void AddRoads(Sectors& tiles)
{
    for (const std::vector<gfx::Vector>& road : Village::Roads()) {
        float along = 0.0f;
        for (size_t i = 0; i + 1 < road.size(); ++i) {
            gfx::Vector d = road[i + 1] - road[i];
            float length = gfx::Length(d);
            gfx::Vector across = gfx::Normalize({d.z, 0.0f, -d.x}) * Village::ROAD_HALF_WIDTH;
            gfx::Vector a = Lifted(road[i] - across);
            gfx::Vector b = Lifted(road[i] + across);
            gfx::Vector c = Lifted(road[i + 1] + across);
            gfx::Vector e = Lifted(road[i + 1] - across);
            Mesh& mesh = tiles.At(road[i]);
            mesh.material = ROAD;
            mesh.prelit = Grey(0.14f);
            // u runs across the road, v along it, a repeat every six units.
            mesh.Corners(a, b, c, e, {0.0f, (along + length) / 6.0f, 1.0f, along / 6.0f});
            for (size_t k = mesh.vertices.size() - 4; k < mesh.vertices.size(); ++k)
                mesh.vertices[k].normal =
                    GroundNormal(Village::GroundHeight, mesh.vertices[k].position.x, mesh.vertices[k].position.z);
            along += length;
        }
    }
}

void AddHouse(Sectors& tiles, const Village::House& house)
{
    // The door faces the road: the village's main road runs along z through x = 0.
    float doorSide = house.turned ? (house.centre.z > 12.0f ? 1.0f : -1.0f) : (house.centre.x > 0.0f ? -1.0f : 1.0f);
    tiles.At(house.centre).Append(HouseMesh(house, doorSide), HousePlacement(house));
}

void AddWall(Sectors& tiles, const Village::WallSegment& wall)
{
    gfx::Vector d = wall.to - wall.from;
    float length = std::hypot(d.x, d.z);
    Mesh local;
    local.material = STONE;
    local.prelit = Grey(0.1f);
    float top = WALL_HEIGHT + std::fabs(d.y) * 0.5f;
    local.Box({-WALL_THICKNESS * 0.5f, -FOUNDATION, 0.0f}, {WALL_THICKNESS * 0.5f, top, length}, {}, 0.5f);
    gfx::Matrix placement = gfx::Matrix::Rotation({0.0f, 1.0f, 0.0f}, std::atan2(d.x, d.z) * 57.29578f);
    placement.pos = wall.from.y < wall.to.y ? wall.from : gfx::Vector{wall.from.x, wall.to.y, wall.from.z};
    tiles.At(wall.from).Append(local, placement);
}

} // namespace

bool BuildLevelWorld(GameDirectory& directory)
{
    float h = Village::HALF_SIZE;
    gfx::World world({{-h, -20.0f, -h}, {h, 80.0f, h}});
    AddWorldMaterials(world);
    Sectors tiles(h, TILES);
    for (int z = 0; z < TILES; ++z)
        for (int x = 0; x < TILES; ++x)
            AddTerrain(tiles.Tile(x, z), Village::GroundHeight, tiles.TileStart(x), tiles.TileStart(z),
                       tiles.TileSize(), CELLS, GRASS);
    AddRoads(tiles);
    for (const Village::House& house : Village::Houses())
        AddHouse(tiles, house);
    for (const Village::WallSegment& wall : Village::Walls())
        AddWall(tiles, wall);
    bool ok = tiles.MoveInto(world);
    return ok && WriteWorld(directory, String(LevelTextures::LEVEL_FOLDER) + "objects\\level.bsp", world);
}
