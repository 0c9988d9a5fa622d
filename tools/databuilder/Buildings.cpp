// The houses of the level worlds: plastered walls, tiled roofs, windows and a wooden door.
#include "tools/databuilder/Buildings.h"

#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Terrain.h"

#include "platform/gfx/World.h"

#include <algorithm>
#include <cmath>

namespace
{

// A pitched roof whose ridge runs along z, over the rectangle [-hx, hx] x [-hz, hz] at the eaves' height.
void AddGableRoof(Mesh& mesh, float hx, float hz, float eaves, float rise, uint16_t walls)
{
    const float overhang = 0.4f;
    float x = hx + overhang;
    float z = hz + overhang;
    // Continues the slope outwards below the eaves, so the widened roof plane still meets the top
    // edge of the wall. With hx 4 and rise 2 the slope is 0.5: low ends 0.2 under the eaves, and
    // up is 2.2 over a run of 4.4.
    float low = eaves - overhang * rise / hx;
    float up = eaves + rise - low;
    // The tiles repeat every 2.5 units, measured along the slope rather than its height, so steep
    // roofs don't stretch them.
    UvRect tiles{0.0f, 0.0f, 2.0f * z / 2.5f, std::hypot(x, up) / 2.5f};
    mesh.material = ROOF;
    // Start corner and first edge swap ends between the two slopes, which keeps both normals
    // pointing up and outwards.
    mesh.Quad({x, low, z}, {0.0f, 0.0f, -2.0f * z}, {-x, up, 0.0f}, tiles);
    mesh.Quad({-x, low, -z}, {0.0f, 0.0f, 2.0f * z}, {x, up, 0.0f}, tiles);
    mesh.material = walls;
    UvRect gable{0.0f, 0.0f, 2.0f * hx / 2.5f, rise / 2.5f};
    mesh.Triangle({hx, eaves, -hz}, {-hx, eaves, -hz}, {0.0f, eaves + rise, -hz}, gable);
    mesh.Triangle({-hx, eaves, hz}, {hx, eaves, hz}, {0.0f, eaves + rise, hz}, gable);
}

void AddPyramidRoof(Mesh& mesh, float h, float eaves, float rise)
{
    const float overhang = 0.3f;
    float x = h + overhang;
    // The single half width h serves both axes, so this roof fits a square footprint only.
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
    // Sets the panes and the door slightly in front of the wall, as coplanar faces would flicker.
    const float out = 0.03f;
    mesh.material = WINDOW;
    for (float side : {-1.0f, 1.0f}) {
        // One window per 3.2 units of wall, but at least one: hz 5 gives 3, centred at z -3.33, 0
        // and 3.33.
        int count = std::max(1, int(2.0f * hz / 3.2f));
        for (int k = 0; k < count; ++k) {
            float z = -hz + (k + 0.5f) * 2.0f * hz / count;
            // The middle slot stays free on every storey of the door's side, not just at the
            // ground.
            if (side == doorSide && k == count / 2)
                continue;
            // A row every 2.6 units while it fits under the wall's top: height 3 gets one row,
            // height 6 gets two.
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

} // namespace

void AddWorldMaterials(gfx::World& world)
{
    namespace names = LevelTextures;
    // Meshes refer to materials by number, so this list must keep the order of WorldMaterial;
    // change both together.
    for (const char* texture : {names::GRASS, names::ROAD, names::PLASTER, names::ROOF, names::STONE, names::WOOD,
                                names::WINDOW, names::CLAY})
        world.AddMaterial(TexturedMaterial(texture));
}

Mesh HouseMesh(const Village::House& house, float doorSide, const HouseStyle& style)
{
    Mesh local;
    float hx = house.width * 0.5f;
    float hz = house.depth * 0.5f;
    local.material = style.walls;
    local.prelit = Grey(0.12f);
    local.Box({-hx, -FOUNDATION, -hz}, {hx, house.wallHeight, hz}, {}, 0.4f);
    local.prelit = Grey(0.08f);
    // A tower takes the pyramid roof even when the style asks for a flat one.
    if (house.tower)
        AddPyramidRoof(local, hx, house.wallHeight, house.roofHeight);
    else if (style.flatRoof)
        local.Box({-hx - 0.2f, house.wallHeight, -hz - 0.2f}, {hx + 0.2f, house.wallHeight + 0.4f, hz + 0.2f}, {},
                  0.4f);
    else
        AddGableRoof(local, hx, hz, house.wallHeight, house.roofHeight, style.walls);
    if (!house.tower)
        AddOpenings(local, hx, hz, house.wallHeight, doorSide);
    return local;
}

gfx::Matrix HousePlacement(const Village::House& house)
{
    gfx::Matrix placement;
    // The rotation replaces the whole matrix, so the position has to be set after it.
    if (house.turned)
        placement = gfx::Matrix::Rotation({0.0f, 1.0f, 0.0f}, 90.0f);
    placement.pos = house.centre;
    return placement;
}
