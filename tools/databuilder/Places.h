#pragma once

#include "tools/databuilder/Buildings.h"
#include "tools/databuilder/LevelModels.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/StandardLevelSettings.h"
#include "tools/databuilder/Village.h"

#include <vector>

// The levels besides the village of level 5, each a place of its own: a climate (ground and trees shared
// by the levels of that climate), a shape of the land, a settlement along one street, a sky and a light.
// Y is up; the ground spans [-halfSize, halfSize] in x and z.
namespace Places
{

struct Climate {
    LevelTextures::GroundLook ground;
    Foliage foliage;
};

struct Place {
    int level;
    const Climate* climate;
    float halfSize;
    uint32_t seed;
    float hills;      // height of the rolling land
    float hillScale;  // its breadth
    float mountains;  // height of the ridge along the edges
    gfx::Vector town; // the middle of the settlement's street, on flat ground at height 0
    int housesPerSide;
    HouseStyle houses;
    float houseHeight; // of the walls
    float treeChance;  // in the woods; a fifth of it in the open
    gfx::Vector lake;  // its middle; a radius of 0: no lake
    float lakeRadius;
    SkyLook sky;
    Lighting lighting;
    // Units per repeat of the ground's texture: seen from far above, the pattern must not be finer than a
    // pixel or it flickers.
    float groundRepeat = 8.0f;
    // Driven through: the settlement's flat ground is a clearing, and the trees around it stand behind
    // invisible posts.
    bool driven = false;
};

const std::vector<Place>& All();
// The place of a level other than the village's.
const Place& Of(int level);
// The drop zone of level 1: a second, small ground world around the landing point.
const Place& DropZone();

float GroundHeight(const Place& place, float x, float z);
gfx::Vector OnGround(const Place& place, float x, float z);
// The land's faces: a grid of square cells over the whole ground, cut into sectors of TERRAIN_CELLS a side,
// whose corners take the ground's heights. Between the corners the faces lie a little off the ground height.
constexpr int TERRAIN_CELLS = 20;
int TerrainSectors(const Place& place);
float FaceHeight(const Place& place, float x, float z);
// Half the length of the settlement's street, which runs along z through the town's middle.
float StreetHalfLength(const Place& place);
std::vector<Village::House> Houses(const Place& place);
// The middle of the gap between the street's i-th house on a side (+1 east, -1 west) and the next one, on the
// line of the houses' middles: a post the houses hide from most of the street. Past the last house, its far
// side.
gfx::Vector Alley(const Place& place, int i, float side);
std::vector<gfx::Vector> Trees(const Place& place);
// On the ground a little south of the settlement, its street ahead.
gfx::Vector Start(const Place& place);
// The water's height in a place with a lake.
constexpr float LAKE_LEVEL = -1.5f;

} // namespace Places
