/*
 * Lays out the level from fixed seeds and closed formulas, so every call gives the same plan. The
 * two road curves come first: GroundHeight bends the noise hills to the height of the nearest road
 * point, and OnGround sets houses, walls, trees and route points on the result. Houses and walls
 * are planned once, on first use, and kept; Trees is worked out anew at each call and tests its
 * candidates against both. The dependency runs one way, from roads to ground to houses and walls
 * to trees, and has to stay so.
 */
#include "tools/databuilder/Village.h"

#include "tools/databuilder/Noise.h"

#include <algorithm>
#include <cmath>

namespace Village
{
namespace
{

constexpr float ROAD_STEP = 2.5f;
// Also the centre of the circles in which Hills flattens the ground and Trees thins the woods.
constexpr float CROSSROADS_Z = 12.0f;
constexpr float WALL_STEP = 3.0f;
constexpr float TREE_CELL = 8.0f;

// Rises from 0 at from to 1 at to, level at both ends and clamped outside; from and to must
// differ, as their difference is the divisor.
float SmoothStep(float from, float to, float x)
{
    float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// One x for each z, so the road may swing sideways but can't turn back on itself.
float MainRoadX(float z)
{
    return 6.0f * std::sin(z / 55.0f);
}

float EastRoadZ(float x)
{
    return CROSSROADS_Z + 4.0f * std::sin(x / 35.0f);
}

// The hills before the roads are cut in: nearly flat in the village, rising towards the edges.
float Hills(float x, float z)
{
    float r = std::hypot(x, z - CROSSROADS_Z);
    // Takes 12% of its height up to 45 units from the crossroads and all of it from 110; the ridge
    // is added only beyond 70.
    float rolling = (Noise::Fractal(x / 70.0f + 3.0f, z / 70.0f + 7.0f, 11, 4) - 0.45f) * 10.0f;
    float ridge = SmoothStep(70.0f, 195.0f, r) * (10.0f + 24.0f * Noise::Fractal(x / 110.0f, z / 110.0f, 23, 3));
    float open = SmoothStep(45.0f, 110.0f, r);
    return rolling * (0.12f + 0.88f * open) + ridge;
}

// The nearest point on a road's centre line, by its distance along the cross direction.
gfx::Vector NearestRoadPoint(float x, float z)
{
    // An estimate, not the true perpendicular foot: it looks straight across each road. At (50,
    // 20) the main road is 47.9 away in x and the east road 4.0 in z, so the east point wins.
    gfx::Vector main{MainRoadX(z), 0.0f, z};
    // The east road starts at the crossroads, so west of it only the main road counts.
    if (x < MainRoadX(CROSSROADS_Z))
        return main;
    gfx::Vector east{x, 0.0f, EastRoadZ(x)};
    return std::fabs(x - main.x) <= std::fabs(z - east.z) ? main : east;
}

bool InsideHouse(float x, float z, float margin)
{
    for (const House& house : Houses()) {
        // A turned house swaps its sides: width 8, depth 10 and margin 3 give halfX 8 and halfZ 7.
        float halfX = (house.turned ? house.depth : house.width) * 0.5f + margin;
        float halfZ = (house.turned ? house.width : house.depth) * 0.5f + margin;
        if (std::fabs(x - house.centre.x) < halfX && std::fabs(z - house.centre.z) < halfZ)
            return true;
    }
    return false;
}

float WallDistance(float x, float z)
{
    float nearest = 1e9f;
    for (const WallSegment& wall : Walls()) {
        gfx::Vector d = wall.to - wall.from;
        // Projects the point onto the segment in plan and clamps to its ends. The squared length
        // is the divisor, so a segment needs some extent in x or z.
        float t = std::clamp(((x - wall.from.x) * d.x + (z - wall.from.z) * d.z) / (d.x * d.x + d.z * d.z), 0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(x - wall.from.x - d.x * t, z - wall.from.z - d.z * t));
    }
    return nearest;
}

House MakeHouse(float x, float z, bool turned, uint32_t seed)
{
    // Each house has its own generator, so its size hangs on its seed alone; reordering the draws
    // below would reshape every house made here.
    Noise noise(seed);
    float width = 7.0f + 3.0f * noise.Next();
    float depth = 9.0f + 4.0f * noise.Next();
    float wallHeight = 3.2f + 1.6f * noise.Next();
    return {OnGround(x, z), width, depth, wallHeight, 2.6f + 1.2f * noise.Next(), turned, false};
}

std::vector<House> PlanHouses()
{
    std::vector<House> houses;
    uint32_t seed = 100;
    for (float z = -45.0f; z <= 80.0f; z += 17.0f) {
        for (float side : {-1.0f, 1.0f}) {
            // Keeps the mouth of the east road free. Only z = 6 is dropped; z = 23 is exactly 11
            // away and stays. A skipped plot uses up no seed.
            if (side > 0.0f && std::fabs(z - CROSSROADS_Z) < 11.0f)
                continue;
            houses.push_back(MakeHouse(MainRoadX(z) + side * 13.0f, z, false, ++seed));
        }
    }
    for (float x = 32.0f; x <= 80.0f; x += 19.0f) {
        houses.push_back(MakeHouse(x, EastRoadZ(x) - 13.0f, true, ++seed));
        houses.push_back(MakeHouse(x + 8.0f, EastRoadZ(x + 8.0f) + 13.0f, true, ++seed));
    }
    // The church: a long nave and its tower at the east end.
    houses.push_back({OnGround(-48.0f, 28.0f), 11.0f, 22.0f, 7.0f, 5.0f, false, false});
    houses.push_back({OnGround(-48.0f, 43.0f), 6.0f, 6.0f, 17.0f, 7.0f, false, true});
    return houses;
}

// A wall along a line, cut into segments; gaps are left where a road or path crosses.
void AddWall(std::vector<WallSegment>& walls, gfx::Vector from, gfx::Vector to)
{
    gfx::Vector d = to - from;
    // Rounds to the nearest count, at least one: a 40 long wall becomes 13 segments of about 3.08.
    int steps = std::max(1, int(gfx::Length(d) / WALL_STEP + 0.5f));
    for (int i = 0; i < steps; ++i) {
        gfx::Vector a = from + d * (float(i) / float(steps));
        gfx::Vector b = from + d * (float(i + 1) / float(steps));
        walls.push_back({OnGround(a.x, a.z), OnGround(b.x, b.z)});
    }
}

std::vector<WallSegment> PlanWalls()
{
    std::vector<WallSegment> walls;
    // Follows the road's bend at a fixed offset in chords of 6. A run ends on a whole chord, so
    // the one from 26 to 90 reaches 92.
    auto along = [&](float offset, float z0, float z1) {
        for (float z = z0; z < z1; z += WALL_STEP * 2.0f)
            AddWall(walls, {MainRoadX(z) + offset, 0.0f, z},
                    {MainRoadX(z + WALL_STEP * 2.0f) + offset, 0.0f, z + WALL_STEP * 2.0f});
    };
    along(-24.0f, -54.0f, 18.0f);
    along(-24.0f, 54.0f, 90.0f);
    along(24.0f, -54.0f, 0.0f);
    // The gap from 0 to 26 lets the east road through.
    along(24.0f, 26.0f, 90.0f);
    // The churchyard, open towards the village.
    AddWall(walls, {-64.0f, 0.0f, 12.0f}, {-64.0f, 0.0f, 52.0f});
    AddWall(walls, {-64.0f, 0.0f, 52.0f}, {-34.0f, 0.0f, 52.0f});
    AddWall(walls, {-64.0f, 0.0f, 12.0f}, {-34.0f, 0.0f, 12.0f});
    return walls;
}

} // namespace

float GroundHeight(float x, float z)
{
    gfx::Vector road = NearestRoadPoint(x, z);
    float distance = std::hypot(x - road.x, z - road.z);
    // 1 up to 3.1 units from the centre line, which levels the road across its width, and 0 from
    // 14; at 8.55 the ground is the mean of hill and road height.
    float cut = 1.0f - SmoothStep(ROAD_HALF_WIDTH + 0.5f, 14.0f, distance);
    float hills = Hills(x, z);
    return hills + (Hills(road.x, road.z) - hills) * cut;
}

gfx::Vector OnGround(float x, float z)
{
    return {x, GroundHeight(x, z), z};
}

float RoadDistance(float x, float z)
{
    gfx::Vector road = NearestRoadPoint(x, z);
    return std::hypot(x - road.x, z - road.z);
}

// The points keep y at 0, so whoever builds on them has to fetch the height.
std::vector<std::vector<gfx::Vector>> Roads()
{
    std::vector<gfx::Vector> main;
    for (float z = -HALF_SIZE; z <= HALF_SIZE; z += ROAD_STEP)
        main.push_back({MainRoadX(z), 0.0f, z});
    std::vector<gfx::Vector> east;
    for (float x = MainRoadX(CROSSROADS_Z); x <= HALF_SIZE; x += ROAD_STEP)
        east.push_back({x, 0.0f, EastRoadZ(x)});
    return {main, east};
}

const std::vector<House>& Houses()
{
    // PlanHouses must not reach Houses() again, even through the ground functions: re-entering a
    // static's initialiser is undefined.
    static const std::vector<House> houses = PlanHouses();
    return houses;
}

const std::vector<WallSegment>& Walls()
{
    static const std::vector<WallSegment> walls = PlanWalls();
    return walls;
}

std::vector<gfx::Vector> Trees()
{
    std::vector<gfx::Vector> trees;
    Noise jitter(77);
    for (float z = -HALF_SIZE + TREE_CELL; z < HALF_SIZE - TREE_CELL; z += TREE_CELL) {
        for (float x = -HALF_SIZE + TREE_CELL; x < HALF_SIZE - TREE_CELL; x += TREE_CELL) {
            // All three draws come before any rejection, so moving a house or wall changes only
            // the trees near it, not the whole sequence.
            float px = x + jitter.NextSigned() * TREE_CELL * 0.4f;
            float pz = z + jitter.NextSigned() * TREE_CELL * 0.4f;
            float chance = jitter.Next();
            float woods = Noise::Fractal(px / 60.0f + 40.0f, pz / 60.0f, 31, 3);
            bool village = std::hypot(px, pz - CROSSROADS_Z) < 95.0f;
            float wanted = village ? 0.12f : (woods > 0.55f ? 0.75f : 0.08f);
            if (chance > wanted || RoadDistance(px, pz) < 6.0f || InsideHouse(px, pz, 3.0f) ||
                WallDistance(px, pz) < 2.5f)
                continue;
            trees.push_back(OnGround(px, pz));
        }
    }
    return trees;
}

gfx::Vector Start()
{
    gfx::Vector ground = OnGround(MainRoadX(-80.0f), -80.0f);
    return ground;
}

std::vector<gfx::Vector> Waypoints()
{
    // The second point lies 6.5 units east of the nave's side, on the open side of the churchyard.
    return {OnGround(MainRoadX(CROSSROADS_Z), CROSSROADS_Z), OnGround(-36.0f, 32.0f),
            OnGround(MainRoadX(120.0f), 120.0f)};
}

} // namespace Village
