/*
 * Turns a few numbers per level into ground, houses, trees and standing points. Table() fills the
 * rows once, and the other functions take a Place and work everything out from it again, so they
 * can be called in any order. GroundHeight is the root: houses, trees, alleys and the start all
 * take their y from it, and it flattens the land wherever SettlementDistance is 0. Trees and Alley
 * call Houses to learn where the walls stand, and rely on the place's seed to give them the same
 * houses as other callers. Each kind of randomness has its own offset from that seed.
 */
#include "tools/databuilder/Places.h"

#include "tools/databuilder/Noise.h"

#include <algorithm>
#include <cmath>

namespace Places
{
namespace
{

// Between the middles of neighbouring houses along z. The depths drawn in Houses have to stay
// below it, or the gap that Alley looks for closes.
constexpr float HOUSE_STEP = 17.0f;
constexpr float HOUSE_OFFSET = 13.0f; // from the street's centre line
constexpr float FLAT_MARGIN = 30.0f;  // the land rises over this distance from the settlement
// With the water at -1.5 this is -5.5, so a lake is 4 units deep in its middle.
constexpr float LAKE_BOTTOM = LAKE_LEVEL - 4.0f;
// Shared by Start and SettlementDistance: the flat ground reaches 6 units beyond the start because
// both count with the same number.
constexpr float START_BEFORE_TOWN = 12.0f;
constexpr float TREES_PER_SIDE = 35.0f; // tree cells along a side, at most one tree each
constexpr float ALLEY_PAST_LAST = 3.0f; // from the last house's far side
constexpr float SECTOR_SIZE = 50.0f;    // where the land is small enough
constexpr int MOST_SECTORS = 12;        // per side: large land gets coarser cells

// Places hold pointers to the climates, so these must outlive every Place. Levels 1, 6 and 10 and
// the drop zone all point at this one, and a change here shows in all four.
const Climate TEMPERATE{LevelTextures::SUMMER_GROUND, SUMMER_FOLIAGE};

// The values are matched to fields by position alone: eight colours for the ground, then five
// colours and a number for the foliage. Swapping two colours still compiles.
const Climate MOOR{{{0.16f, 0.22f, 0.12f, 1},
                    {0.30f, 0.34f, 0.20f, 1},
                    {0.38f, 0.26f, 0.36f, 1},
                    {0.25f, 0.21f, 0.16f, 1},
                    {0.36f, 0.31f, 0.24f, 1},
                    {0.15f, 0.12f, 0.09f, 1},
                    {0.22f, 0.28f, 0.15f, 1},
                    {0.45f, 0.44f, 0.40f, 1}},
                   {{0.07f, 0.15f, 0.06f, 1},
                    {0.20f, 0.32f, 0.12f, 1},
                    {0.04f, 0.12f, 0.07f, 1},
                    {0.12f, 0.24f, 0.13f, 1},
                    {0.18f, 0.14f, 0.11f, 1},
                    0.3f}};

const Climate ALPINE{{{0.24f, 0.40f, 0.14f, 1},
                      {0.45f, 0.58f, 0.26f, 1},
                      {0.85f, 0.82f, 0.55f, 1},
                      {0.46f, 0.45f, 0.42f, 1},
                      {0.62f, 0.61f, 0.58f, 1},
                      {0.36f, 0.35f, 0.33f, 1},
                      {0.30f, 0.45f, 0.18f, 1},
                      {0.75f, 0.75f, 0.72f, 1}},
                     {{0.10f, 0.24f, 0.08f, 1},
                      {0.32f, 0.50f, 0.16f, 1},
                      {0.03f, 0.12f, 0.07f, 1},
                      {0.10f, 0.26f, 0.14f, 1},
                      {0.20f, 0.15f, 0.11f, 1},
                      0.9f}};

const Climate STEPPE{{{0.55f, 0.48f, 0.26f, 1},
                      {0.72f, 0.64f, 0.38f, 1},
                      {0.45f, 0.50f, 0.25f, 1},
                      {0.60f, 0.50f, 0.36f, 1},
                      {0.72f, 0.62f, 0.46f, 1},
                      {0.46f, 0.38f, 0.27f, 1},
                      {0.58f, 0.54f, 0.30f, 1},
                      {0.80f, 0.76f, 0.66f, 1}},
                     {{0.20f, 0.25f, 0.10f, 1},
                      {0.45f, 0.48f, 0.22f, 1},
                      {0.10f, 0.18f, 0.10f, 1},
                      {0.25f, 0.34f, 0.18f, 1},
                      {0.30f, 0.24f, 0.18f, 1},
                      0.1f}};

const Climate SNOW{{{0.78f, 0.81f, 0.86f, 1},
                    {0.95f, 0.96f, 0.98f, 1},
                    {0.62f, 0.66f, 0.72f, 1},
                    {0.50f, 0.48f, 0.46f, 1},
                    {0.68f, 0.67f, 0.66f, 1},
                    {0.35f, 0.33f, 0.31f, 1},
                    {0.85f, 0.87f, 0.90f, 1},
                    {0.40f, 0.40f, 0.40f, 1}},
                   {{0.30f, 0.26f, 0.22f, 1},
                    {0.62f, 0.60f, 0.58f, 1},
                    {0.08f, 0.16f, 0.13f, 1},
                    {0.85f, 0.88f, 0.92f, 1},
                    {0.20f, 0.17f, 0.15f, 1},
                    0.8f}};

const Climate ARID{{{0.72f, 0.60f, 0.40f, 1},
                    {0.86f, 0.76f, 0.55f, 1},
                    {0.60f, 0.45f, 0.30f, 1},
                    {0.62f, 0.52f, 0.38f, 1},
                    {0.78f, 0.68f, 0.52f, 1},
                    {0.50f, 0.41f, 0.30f, 1},
                    {0.80f, 0.70f, 0.50f, 1},
                    {0.88f, 0.84f, 0.74f, 1}},
                   {{0.22f, 0.27f, 0.13f, 1},
                    {0.50f, 0.52f, 0.30f, 1},
                    {0.15f, 0.22f, 0.12f, 1},
                    {0.38f, 0.44f, 0.24f, 1},
                    {0.40f, 0.32f, 0.22f, 1},
                    0.2f}};

const Climate AUTUMN{{{0.35f, 0.25f, 0.12f, 1},
                      {0.55f, 0.40f, 0.18f, 1},
                      {0.70f, 0.35f, 0.10f, 1},
                      {0.40f, 0.32f, 0.24f, 1},
                      {0.54f, 0.45f, 0.34f, 1},
                      {0.28f, 0.21f, 0.15f, 1},
                      {0.45f, 0.36f, 0.16f, 1},
                      {0.66f, 0.62f, 0.55f, 1}},
                     {{0.45f, 0.13f, 0.04f, 1},
                      {0.92f, 0.56f, 0.12f, 1},
                      {0.05f, 0.15f, 0.08f, 1},
                      {0.16f, 0.30f, 0.15f, 1},
                      {0.24f, 0.17f, 0.12f, 1},
                      0.25f}};

// Puts the same bluish colour and the strength 0.1 between the ambient light and the fog for every
// place, so the rows needn't repeat them. The order of the returned values must follow the fields
// of Lighting.
Lighting Light(Color sun, float sunIntensity, float heading, float elevation, Color ambient, float ambientIntensity,
               Color fog, float fogDistance, float farClip)
{
    return {sun,  sunIntensity, heading,     elevation, ambient, ambientIntensity, Color(0.6f, 0.7f, 0.9f),
            0.1f, fog,          fogDistance, farClip};
}

const SkyLook OVERCAST{
    {0.38f, 0.40f, 0.43f, 1}, {0.55f, 0.57f, 0.60f, 1}, {0.45f, 0.47f, 0.50f, 1}, {0.35f, 0.37f, 0.38f, 1}, 0.9f};

// Rows are filled by position, so a new field in the middle of Place shifts every value after it.
// Most rows end at the lighting and take the defaults for groundRepeat and driven; level 6 spells
// out 8.0f only to reach driven. The first row has two further uses: Of falls back to it, and
// DropZone takes its sky.
std::vector<Place> Table()
{
    // The position is never looked at while the radius is 0, since the lake code tests the radius
    // first.
    const gfx::Vector noLake{0.0f, 0.0f, 0.0f};
    return {
        // Level 1: farmland seen from the aircraft, far below.
        {1,
         &TEMPERATE,
         6000.0f, // the aircraft flies 50 units a second along +z over it; seen from 5000 up it fills the view
         101,
         8.0f,
         120.0f,
         60.0f,
         {200.0f, 0.0f, 150.0f},
         4,
         {PLASTER, false},
         3.6f,
         0.6f,
         noLake,
         0.0f,
         {{0.20f, 0.42f, 0.80f, 1}, {0.75f, 0.83f, 0.92f, 1}, {0.97f, 0.97f, 0.97f, 1}, {0.60f, 0.66f, 0.70f, 1}, 0.2f},
         // Seen from the aircraft far above: the haze and the view reach down to the ground.
         Light(Color(1.0f, 0.97f, 0.9f), 0.9f, -20.0f, 50.0f, Color(1.0f, 1.0f, 1.0f), 0.4f, Color(0.72f, 0.80f, 0.90f),
               4000.0f, 9000.0f),
         1500.0f},
        // Level 2: a moorland farm in the rain.
        {2,
         &MOOR,
         250.0f,
         202,
         14.0f,
         60.0f,
         20.0f,
         {0.0f, 0.0f, 0.0f},
         3,
         {WOOD, false},
         3.2f,
         0.5f,
         noLake,
         0.0f,
         OVERCAST,
         Light(Color(0.7f, 0.75f, 0.8f), 0.45f, 40.0f, 60.0f, Color(0.8f, 0.85f, 0.9f), 0.35f,
               Color(0.45f, 0.48f, 0.52f), 15.0f, 250.0f)},
        // Level 3: a lake in a mountain valley.
        {3,
         &ALPINE,
         300.0f,
         303,
         10.0f,
         80.0f,
         90.0f,
         {-90.0f, 0.0f, -120.0f},
         4,
         {STONE, false},
         4.0f,
         0.7f,
         {-90.0f, 0.0f, 90.0f},
         90.0f,
         {{0.15f, 0.35f, 0.75f, 1}, {0.70f, 0.80f, 0.92f, 1}, {0.98f, 0.98f, 0.98f, 1}, {0.55f, 0.60f, 0.62f, 1}, 0.1f},
         Light(Color(1.0f, 1.0f, 0.95f), 0.95f, -60.0f, 55.0f, Color(0.95f, 1.0f, 1.0f), 0.4f,
               Color(0.70f, 0.80f, 0.92f), 70.0f, 400.0f)},
        // Level 4: the open steppe of the tank ride.
        {4,
         &STEPPE,
         400.0f,
         404,
         6.0f,
         150.0f,
         15.0f,
         {0.0f, 0.0f, 0.0f},
         3,
         {CLAY, false},
         3.4f,
         0.15f,
         noLake,
         0.0f,
         {{0.40f, 0.55f, 0.80f, 1}, {0.88f, 0.84f, 0.72f, 1}, {0.95f, 0.93f, 0.88f, 1}, {0.70f, 0.64f, 0.50f, 1}, 0.3f},
         Light(Color(1.0f, 0.92f, 0.75f), 0.9f, 70.0f, 35.0f, Color(1.0f, 0.95f, 0.85f), 0.4f,
               Color(0.85f, 0.80f, 0.68f), 50.0f, 400.0f)},
        // Level 6: a road through deep woods.
        {6,
         &TEMPERATE,
         600.0f,
         606,
         12.0f,
         90.0f,
         40.0f,
         {-513.4305f, 0.0f, -164.22522f},
         2,
         {WOOD, false},
         3.8f,
         0.9f,
         noLake,
         0.0f,
         {{0.28f, 0.45f, 0.74f, 1},
          {0.78f, 0.84f, 0.88f, 1},
          {0.93f, 0.93f, 0.93f, 1},
          {0.55f, 0.62f, 0.58f, 1},
          0.45f},
         Light(Color(1.0f, 0.96f, 0.88f), 0.8f, 120.0f, 45.0f, Color(0.9f, 1.0f, 0.9f), 0.35f,
               Color(0.62f, 0.70f, 0.66f), 35.0f, 350.0f),
         8.0f,
         true},
        // Level 7: a town in the snow.
        {7,
         &SNOW,
         220.0f,
         707,
         8.0f,
         60.0f,
         30.0f,
         {0.0f, 0.0f, 0.0f},
         6,
         {STONE, false},
         5.0f,
         0.5f,
         noLake,
         0.0f,
         {{0.55f, 0.62f, 0.72f, 1}, {0.85f, 0.88f, 0.92f, 1}, {0.92f, 0.93f, 0.95f, 1}, {0.80f, 0.82f, 0.86f, 1}, 0.6f},
         Light(Color(0.9f, 0.93f, 1.0f), 0.6f, -45.0f, 25.0f, Color(0.9f, 0.95f, 1.0f), 0.5f,
               Color(0.82f, 0.85f, 0.90f), 30.0f, 300.0f)},
        // Level 8: a desert outpost among the dunes.
        {8,
         &ARID,
         300.0f,
         808,
         16.0f,
         40.0f,
         25.0f,
         {0.0f, 0.0f, 0.0f},
         3,
         {CLAY, true},
         3.0f,
         0.08f,
         noLake,
         0.0f,
         {{0.25f, 0.50f, 0.85f, 1}, {0.95f, 0.90f, 0.78f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.85f, 0.75f, 0.55f, 1}, 0.0f},
         Light(Color(1.0f, 0.95f, 0.82f), 1.0f, 10.0f, 70.0f, Color(1.0f, 0.95f, 0.85f), 0.45f,
               Color(0.92f, 0.86f, 0.72f), 80.0f, 400.0f)},
        // Level 9: hills of autumn woods.
        {9,
         &AUTUMN,
         250.0f,
         909,
         18.0f,
         70.0f,
         35.0f,
         {40.0f, 0.0f, -30.0f},
         2,
         {WOOD, false},
         3.6f,
         0.85f,
         noLake,
         0.0f,
         {{0.35f, 0.45f, 0.70f, 1},
          {0.95f, 0.78f, 0.55f, 1},
          {0.98f, 0.88f, 0.75f, 1},
          {0.55f, 0.45f, 0.35f, 1},
          0.35f},
         Light(Color(1.0f, 0.82f, 0.55f), 0.85f, -80.0f, 20.0f, Color(1.0f, 0.9f, 0.75f), 0.35f,
               Color(0.80f, 0.68f, 0.52f), 40.0f, 300.0f)},
        // Level 10: a town at dusk.
        {10,
         &TEMPERATE,
         220.0f,
         1010,
         5.0f,
         80.0f,
         10.0f,
         {0.0f, 0.0f, 0.0f},
         7,
         {STONE, true},
         4.6f,
         0.2f,
         noLake,
         0.0f,
         {{0.08f, 0.09f, 0.22f, 1}, {0.85f, 0.42f, 0.22f, 1}, {0.35f, 0.22f, 0.28f, 1}, {0.15f, 0.10f, 0.12f, 1}, 0.3f},
         Light(Color(1.0f, 0.55f, 0.35f), 0.6f, 90.0f, 8.0f, Color(0.45f, 0.45f, 0.7f), 0.35f,
               Color(0.30f, 0.25f, 0.35f), 30.0f, 300.0f)},
    };
}

// 0 up to from, 1 past to, with a slope of zero at both ends, so land blended by it meets flat
// ground without a crease. A quarter of the way gives 0.156, half way 0.5. The two limits must
// differ, as their difference is the divisor.
float SmoothStep(float from, float to, float x)
{
    float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// How far a point lies outside the settlement's flat rectangle, which holds the start too.
float SettlementDistance(const Place& place, float x, float z)
{
    // Half the rectangle's width is 13 + 12 = 25. Half its length is that of the street plus 18:
    // with four houses a side, 49 + 18 = 67. Inside, both distances are 0.
    float dx = std::max(0.0f, std::fabs(x - place.town.x) - (HOUSE_OFFSET + 12.0f));
    float dz = std::max(0.0f, std::fabs(z - place.town.z) - StreetHalfLength(place) - START_BEFORE_TOWN - 6.0f);
    return std::hypot(dx, dz);
}

// Houses stand square to the axes, width along x and depth along z, so two comparisons are enough.
// The margin widens the house on all four sides.
bool InsideHouse(const std::vector<Village::House>& houses, float x, float z, float margin)
{
    for (const Village::House& house : houses)
        if (std::fabs(x - house.centre.x) < house.width * 0.5f + margin &&
            std::fabs(z - house.centre.z) < house.depth * 0.5f + margin)
            return true;
    return false;
}

} // namespace

const std::vector<Place>& All()
{
    // Built at the first call and kept until the program ends, so references to its places stay
    // valid.
    static const std::vector<Place> places = Table();
    return places;
}

const Place& Of(int level)
{
    // A level without a row, such as 5, gets the first place rather than an error. The drop zone
    // also carries level 1 but isn't in the table, so asking for 1 gives the farmland.
    for (const Place& place : All())
        if (place.level == level)
            return place;
    return All().front();
}

const Place& DropZone()
{
    // Sun, ambient light and fog colour repeat those of level 1, and the sky is taken from its
    // row, so both worlds look alike. Only the fog distance and the far clip shrink, from 4000 and
    // 9000 to 60 and 350, to suit a view from the ground.
    static const Place dropZone{1,
                                &TEMPERATE,
                                200.0f,
                                111,
                                10.0f,
                                70.0f,
                                30.0f,
                                {-43.938168f, 0.0f, 66.642097f},
                                2,
                                {WOOD, false},
                                3.6f,
                                0.6f,
                                {0.0f, 0.0f, 0.0f},
                                0.0f,
                                All().front().sky,
                                Light(Color(1.0f, 0.97f, 0.9f), 0.9f, -20.0f, 50.0f, Color(1.0f, 1.0f, 1.0f), 0.4f,
                                      Color(0.72f, 0.80f, 0.90f), 60.0f, 350.0f)};
    return dropZone;
}

float GroundHeight(const Place& place, float x, float z)
{
    // Taking 0.45 off the noise lets the land sink below 0 as well as rise: with hills of 10,
    // noise of 0.65 gives 2 and noise of 0.25 gives -2.
    float rolling =
        (Noise::Fractal(x / place.hillScale + 3.0f, z / place.hillScale + 7.0f, place.seed, 4) - 0.45f) * place.hills;
    // The larger of the two distances makes square rings, so the ridge follows the ground's edges
    // and closes at the corners. For a halfSize of 250 it starts to rise at 137.5 and is full at
    // 242.5.
    float edge = std::max(std::fabs(x), std::fabs(z)) / place.halfSize;
    float ridge = SmoothStep(0.55f, 0.97f, edge) * place.mountains *
                  (0.5f + Noise::Fractal(x / 90.0f, z / 90.0f, place.seed + 1, 3));
    float height = rolling + ridge;
    if (place.lakeRadius > 0.0f) {
        // 0 in the deep middle, 1 on dry land: a radius of 90 gives a flat bottom out to 49.5 and
        // untouched land from 99.
        float shore = SmoothStep(place.lakeRadius * 0.55f, place.lakeRadius * 1.1f,
                                 std::hypot(x - place.lake.x, z - place.lake.z));
        // Land is first lifted to at least -0.5, one unit above the water, so hollows away from
        // the lake can't dip under its level. The blend then runs from the bottom at -5.5; over
        // land at -0.5 it crosses the water's -1.5 where shore is 0.8.
        height = LAKE_BOTTOM + (std::max(height, LAKE_LEVEL + 1.0f) - LAKE_BOTTOM) * shore;
    }
    // Applied last, so that it overrules hills, ridge and lake alike: the settlement lies at
    // exactly 0, and 15 units outside it the land has half its height.
    float flat = SmoothStep(0.0f, FLAT_MARGIN, SettlementDistance(place, x, z));
    return height * flat;
}

gfx::Vector OnGround(const Place& place, float x, float z)
{
    return {x, GroundHeight(place, x, z), z};
}

int TerrainSectors(const Place& place)
{
    // A halfSize of 200 gives 8 sectors and one of 220 gives 9, rounded up. For 6000 the cap of 12
    // holds, and with 20 cells to a sector each cell is 50 units wide instead of 2.5.
    return std::clamp(int(std::ceil(2.0f * place.halfSize / SECTOR_SIZE)), 1, MOST_SECTORS);
}

// Each cell is two triangles split along the diagonal from its corner of greater x to that of greater z.
float FaceHeight(const Place& place, float x, float z)
{
    // Must divide the ground exactly as the terrain's mesh does, or heights taken here leave the
    // visible faces.
    float cell = 2.0f * place.halfSize / float(TerrainSectors(place) * TERRAIN_CELLS);
    float fx = (x + place.halfSize) / cell;
    float fz = (z + place.halfSize) / cell;
    float x0 = -place.halfSize + std::floor(fx) * cell;
    float z0 = -place.halfSize + std::floor(fz) * cell;
    // The whole parts have already gone into the corner x0, z0; from here on fx and fz are the
    // position within the cell, from 0 to 1.
    fx -= std::floor(fx);
    fz -= std::floor(fz);
    float a = GroundHeight(place, x0, z0);
    float b = GroundHeight(place, x0 + cell, z0);
    float c = GroundHeight(place, x0, z0 + cell);
    float d = GroundHeight(place, x0 + cell, z0 + cell);
    // The near triangle has corners a, b and c, the far one b, c and d. At fx = fz = 0.75 the far
    // one gives half of d and a quarter each of b and c. On the diagonal both formulas agree, so
    // there is no step between them.
    if (fx + fz <= 1.0f)
        return a + fx * (b - a) + fz * (c - a);
    return d + (1.0f - fx) * (c - d) + (1.0f - fz) * (b - d);
}

float StreetHalfLength(const Place& place)
{
    // The flat rectangle and the start both hang on this length, so changing it moves them too.
    // Three houses a side give 25.5 + 15 = 40.5.
    return float(place.housesPerSide) * HOUSE_STEP * 0.5f + 15.0f;
}

std::vector<Village::House> Houses(const Place& place)
{
    std::vector<Village::House> houses;
    Noise noise(place.seed + 2);
    // Centres the row on the town: four houses stand at -25.5, -8.5, 8.5 and 25.5 from its middle.
    float first = place.town.z - float(place.housesPerSide - 1) * HOUSE_STEP * 0.5f;
    for (int i = 0; i < place.housesPerSide; ++i) {
        // West before east, one pair per step along the street. Alley counts on this order to find
        // a house by its index.
        for (float side : {-1.0f, 1.0f}) {
            // The four draws come from one sequence, each in a statement of its own to fix their
            // order. Adding, removing or swapping a draw changes the houses after it, and with
            // them the alleys and the trees.
            float width = 7.0f + 3.0f * noise.Next();
            float depth = 9.0f + 4.0f * noise.Next();
            float wallHeight = place.houseHeight + 1.4f * noise.Next();
            float roof = 2.6f + 1.2f * noise.Next();
            float z = first + float(i) * HOUSE_STEP;
            houses.push_back(
                {OnGround(place, place.town.x + side * HOUSE_OFFSET, z), width, depth, wallHeight, roof, false, false});
        }
    }
    return houses;
}

gfx::Vector Alley(const Place& place, int i, float side)
{
    std::vector<Village::House> houses = Houses(place);
    int last = place.housesPerSide - 1;
    // An index out of range becomes the nearest house. The place needs at least one house a side,
    // or the upper bound would be -1, below the lower.
    i = std::clamp(i, 0, last);
    // House k has its west side at 2k and its east side at 2k + 1, so the second house in the east
    // is number 3.
    auto onSide = [&](int k) -> const Village::House& { return houses[size_t(2 * k + (side > 0.0f ? 1 : 0))]; };
    const Village::House& house = onSide(i);
    float end = house.centre.z + house.depth * 0.5f;
    // With middles at 0 and 17 and depths of 10 and 12, the gap runs from 5 to 11 and the post
    // stands at 8. After the last house there is no neighbour, so one is assumed 6 units off, and
    // halving puts the post 3 past the wall.
    float next = i < last ? onSide(i + 1).centre.z - onSide(i + 1).depth * 0.5f : end + 2.0f * ALLEY_PAST_LAST;
    return OnGround(place, house.centre.x, (end + next) * 0.5f);
}

std::vector<gfx::Vector> Trees(const Place& place)
{
    std::vector<gfx::Vector> trees;
    std::vector<Village::House> houses = Houses(place);
    // Grows with the land so that the number of trees stays bounded: a halfSize of 250 keeps the
    // least cell of 8, while 6000 gives cells of about 171.
    float cell = std::max(8.0f, place.halfSize / TREES_PER_SIDE);
    Noise jitter(place.seed + 3);
    for (float z = -place.halfSize + cell; z < place.halfSize - cell; z += cell) {
        for (float x = -place.halfSize + cell; x < place.halfSize - cell; x += cell) {
            // All three draws are made before any test, so a tree refused in one cell leaves the
            // others where they were. A shift of at most 0.4 of a cell keeps trees of neighbouring
            // cells from meeting.
            float px = x + jitter.NextSigned() * cell * 0.4f;
            float pz = z + jitter.NextSigned() * cell * 0.4f;
            float chance = jitter.Next();
            // Sampled at the shifted position with a seed of its own, so the woods form patches
            // unrelated to the hills. At a treeChance of 0.85, the open land between them gets
            // 0.17.
            float woods = Noise::Fractal(px / 60.0f + 40.0f, pz / 60.0f, place.seed + 4, 3);
            float wanted = woods > 0.5f ? place.treeChance : place.treeChance * 0.2f;
            // A driven place keeps its whole flat rectangle clear; elsewhere only a strip 12 wide
            // along the street is, and trees may stand among the houses.
            bool street =
                (place.driven || std::fabs(px - place.town.x) < 6.0f) && SettlementDistance(place, px, pz) < 1.0f;
            // Wider than the street's strip, so that nothing stands close beside the player at the
            // start.
            bool start = std::hypot(px - place.town.x, pz - Start(place).z) < 8.0f;
            // The radius must be tested too: without it, dry hollows below -1 in places with no
            // lake would stay bare.
            bool water = place.lakeRadius > 0.0f && GroundHeight(place, px, pz) < LAKE_LEVEL + 0.5f;
            if (chance > wanted || street || start || water || InsideHouse(houses, px, pz, 3.0f))
                continue;
            trees.push_back(OnGround(place, px, pz));
        }
    }
    return trees;
}

gfx::Vector Start(const Place& place)
{
    // South is towards smaller z. With three houses a side the start is 52.5 from the town's
    // middle, while the flat ground ends at 58.5, so its height is 0.
    return OnGround(place, place.town.x, place.town.z - StreetHalfLength(place) - START_BEFORE_TOWN);
}

} // namespace Places
