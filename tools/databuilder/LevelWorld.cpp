// The demo level's world "objects\level.bsp": terrain, roads, houses, the church and the garden walls,
// cut into square sectors so that the renderer can leave out what is behind the camera. Every vertex is
// prelit with a little light of its own; the level's lights add the rest.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/Village.h"

#include "platform/gfx/World.h"

#include <cmath>

namespace
{

enum WorldMaterial : uint16_t { GRASS, ROAD, PLASTER, ROOF, STONE, WOOD, WINDOW };

constexpr int TILES = 8;
constexpr float TILE_SIZE = 2.0f * Village::HALF_SIZE / TILES;
constexpr int CELLS = 20; // per tile and side
constexpr float CELL = TILE_SIZE / CELLS;
constexpr float GRASS_REPEAT = 1.0f / 8.0f;
constexpr float ROAD_LIFT = 0.06f;
constexpr float FOUNDATION = 1.0f; // walls reach this far into the ground, for slopes
constexpr float WALL_HEIGHT = 1.3f;
constexpr float WALL_THICKNESS = 0.5f;

uint32_t Grey(float level)
{
    uint32_t c = uint32_t(std::lround(std::fmin(std::fmax(level, 0.0f), 1.0f) * 255.0f));
    return 0xff000000u | c << 16 | c << 8 | c;
}

int TileOf(float coordinate)
{
    int tile = int(std::floor((coordinate + Village::HALF_SIZE) / TILE_SIZE));
    return tile < 0 ? 0 : tile >= TILES ? TILES - 1 : tile;
}

Mesh& TileAt(std::vector<Mesh>& tiles, const gfx::Vector& point)
{
    return tiles[size_t(TileOf(point.z) * TILES + TileOf(point.x))];
}

gfx::Vector GroundNormal(float x, float z)
{
    const float e = 0.5f;
    float dx = Village::GroundHeight(x + e, z) - Village::GroundHeight(x - e, z);
    float dz = Village::GroundHeight(x, z + e) - Village::GroundHeight(x, z - e);
    return gfx::Normalize({-dx, 2.0f * e, -dz});
}

// A grid of shared vertices with smooth normals; hollows and road verges are prelit a little darker.
void AddTerrain(Mesh& mesh, int tileX, int tileZ)
{
    float x0 = -Village::HALF_SIZE + tileX * TILE_SIZE;
    float z0 = -Village::HALF_SIZE + tileZ * TILE_SIZE;
    uint16_t first = uint16_t(mesh.vertices.size());
    for (int j = 0; j <= CELLS; ++j) {
        for (int i = 0; i <= CELLS; ++i) {
            float x = x0 + i * CELL;
            float z = z0 + j * CELL;
            gfx::Vertex3D vertex;
            vertex.position = Village::OnGround(x, z);
            vertex.normal = GroundNormal(x, z);
            float shade = 0.16f + 0.08f * Noise::Fractal(x / 25.0f, z / 25.0f, 61, 3);
            vertex.colour = Grey(shade * (0.7f + 0.3f * vertex.normal.y));
            vertex.u = x * GRASS_REPEAT;
            vertex.v = z * GRASS_REPEAT;
            mesh.vertices.push_back(vertex);
        }
    }
    for (int j = 0; j < CELLS; ++j) {
        for (int i = 0; i < CELLS; ++i) {
            uint16_t a = uint16_t(first + j * (CELLS + 1) + i);
            uint16_t b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + CELLS + 1);
            uint16_t d = uint16_t(c + 1);
            mesh.triangles.push_back({{a, c, b}, GRASS});
            mesh.triangles.push_back({{b, c, d}, GRASS});
        }
    }
}

gfx::Vector Lifted(const gfx::Vector& point)
{
    gfx::Vector ground = Village::OnGround(point.x, point.z);
    ground.y += ROAD_LIFT;
    return ground;
}

// A strip a little above the ground along each road's centre line.
void AddRoads(std::vector<Mesh>& tiles)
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
            Mesh& mesh = TileAt(tiles, road[i]);
            mesh.material = ROAD;
            mesh.prelit = Grey(0.14f);
            // u runs across the road, v along it, a repeat every six units.
            mesh.Corners(a, b, c, e, {0.0f, (along + length) / 6.0f, 1.0f, along / 6.0f});
            for (size_t k = mesh.vertices.size() - 4; k < mesh.vertices.size(); ++k)
                mesh.vertices[k].normal = GroundNormal(mesh.vertices[k].position.x, mesh.vertices[k].position.z);
            along += length;
        }
    }
}

// A pitched roof whose ridge runs along z, over the rectangle [-hx, hx] x [-hz, hz] at the eaves' height.
void AddGableRoof(Mesh& mesh, float hx, float hz, float eaves, float rise)
{
    const float overhang = 0.4f;
    float x = hx + overhang;
    float z = hz + overhang;
    float low = eaves - overhang * rise / hx;
    float up = eaves + rise - low;
    UvRect tiles{0.0f, 0.0f, 2.0f * z / 2.5f, std::hypot(x, up) / 2.5f};
    mesh.material = ROOF;
    mesh.Quad({x, low, z}, {0.0f, 0.0f, -2.0f * z}, {-x, up, 0.0f}, tiles);
    mesh.Quad({-x, low, -z}, {0.0f, 0.0f, 2.0f * z}, {x, up, 0.0f}, tiles);
    mesh.material = PLASTER;
    UvRect gable{0.0f, 0.0f, 2.0f * hx / 2.5f, rise / 2.5f};
    mesh.Triangle({hx, eaves, -hz}, {-hx, eaves, -hz}, {0.0f, eaves + rise, -hz}, gable);
    mesh.Triangle({-hx, eaves, hz}, {hx, eaves, hz}, {0.0f, eaves + rise, hz}, gable);
}

void AddPyramidRoof(Mesh& mesh, float h, float eaves, float rise)
{
    const float overhang = 0.3f;
    float x = h + overhang;
    gfx::Vector apex{0.0f, eaves + rise, 0.0f};
    const gfx::Vector corners[4] = {{-x, eaves, -x}, {x, eaves, -x}, {x, eaves, x}, {-x, eaves, x}};
    mesh.material = ROOF;
    for (int i = 0; i < 4; ++i)
        mesh.Triangle(corners[i], apex, corners[(i + 1) % 4], {0, 0, 3, 3});
}

// Windows and a door on the walls of a house whose long sides face -x and +x; the door faces the
// given side.
void AddOpenings(Mesh& mesh, float hx, float hz, float wallHeight, float doorSide)
{
    const float out = 0.03f;
    mesh.material = WINDOW;
    for (float side : {-1.0f, 1.0f}) {
        int count = std::max(1, int(2.0f * hz / 3.2f));
        for (int k = 0; k < count; ++k) {
            float z = -hz + (k + 0.5f) * 2.0f * hz / count;
            if (side == doorSide && k == count / 2)
                continue;
            for (float y = 1.1f; y + 1.2f < wallHeight + 0.2f; y += 2.6f) {
                gfx::Vector corner{side * (hx + out), y, z + side * 0.5f};
                mesh.Quad(corner, {0.0f, 0.0f, -side * 1.0f}, {0.0f, 1.1f, 0.0f});
            }
        }
    }
    mesh.material = WOOD;
    gfx::Vector door{doorSide * (hx + out), 0.0f, doorSide * 0.6f};
    mesh.Quad(door, {0.0f, 0.0f, -doorSide * 1.2f}, {0.0f, 2.1f, 0.0f});
}

void AddHouse(std::vector<Mesh>& tiles, const Village::House& house)
{
    Mesh local;
    float hx = house.width * 0.5f;
    float hz = house.depth * 0.5f;
    local.material = PLASTER;
    local.prelit = Grey(0.12f);
    local.Box({-hx, -FOUNDATION, -hz}, {hx, house.wallHeight, hz}, {}, 0.4f);
    local.prelit = Grey(0.08f);
    if (house.tower)
        AddPyramidRoof(local, hx, house.wallHeight, house.roofHeight);
    else
        AddGableRoof(local, hx, hz, house.wallHeight, house.roofHeight);
    // The door faces the road: the village's main road runs along z through x = 0.
    float doorSide = house.turned ? (house.centre.z > 12.0f ? 1.0f : -1.0f) : (house.centre.x > 0.0f ? -1.0f : 1.0f);
    if (!house.tower)
        AddOpenings(local, hx, hz, house.wallHeight, doorSide);
    gfx::Matrix placement;
    if (house.turned)
        placement = gfx::Matrix::Rotation({0.0f, 1.0f, 0.0f}, 90.0f);
    placement.pos = house.centre;
    TileAt(tiles, house.centre).Append(local, placement);
}

void AddWall(std::vector<Mesh>& tiles, const Village::WallSegment& wall)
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
    TileAt(tiles, wall.from).Append(local, placement);
}

void AddMaterials(gfx::World& world)
{
    namespace names = LevelTextures;
    for (const char* texture :
         {names::GRASS, names::ROAD, names::PLASTER, names::ROOF, names::STONE, names::WOOD, names::WINDOW})
        world.AddMaterial(TexturedMaterial(texture));
}

} // namespace

bool BuildLevelWorld(GameDirectory& directory)
{
    float h = Village::HALF_SIZE;
    gfx::World world({{-h, -20.0f, -h}, {h, 80.0f, h}});
    AddMaterials(world);
    std::vector<Mesh> tiles(TILES * TILES);
    for (int z = 0; z < TILES; ++z)
        for (int x = 0; x < TILES; ++x)
            AddTerrain(tiles[size_t(z * TILES + x)], x, z);
    AddRoads(tiles);
    for (const Village::House& house : Village::Houses())
        AddHouse(tiles, house);
    for (const Village::WallSegment& wall : Village::Walls())
        AddWall(tiles, wall);
    bool ok = true;
    for (Mesh& tile : tiles) {
        gfx::WorldSector sector;
        sector.vertices = std::move(tile.vertices);
        sector.triangles = std::move(tile.triangles);
        ok = world.AddSector(std::move(sector)) && ok;
    }
    return ok && WriteWorld(directory, String(LevelTextures::LEVEL_FOLDER) + "objects\\level.bsp", world);
}
