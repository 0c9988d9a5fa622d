#pragma once

#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/Village.h"

namespace gfx
{
class World;
}

// The materials every level world has, in this order, on the textures of the same names.
enum WorldMaterial : uint16_t { GRASS, ROAD, PLASTER, ROOF, STONE, WOOD, WINDOW, CLAY };

// Walls reach this far into the ground, for slopes.
constexpr float FOUNDATION = 1.0f;

void AddWorldMaterials(gfx::World& world);
// What a house is built of: its walls' material, and a flat roof of the same or a tiled gable roof.
struct HouseStyle {
    uint16_t walls = PLASTER;
    bool flatRoof = false;
};

// A house in its own axes with its roof, windows and a door on the side given (-1 towards -x, +1 towards +x).
Mesh HouseMesh(const Village::House& house, float doorSide, const HouseStyle& style = {});
// Where a house's own axes lie in the world.
gfx::Matrix HousePlacement(const Village::House& house);
