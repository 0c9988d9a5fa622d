#pragma once

#include "platform/gfx/Vector.h"

#include <vector>

// The plan of the demo level: rolling hills around a village on a crossroads, its houses, church,
// garden walls, trees, the player's start and the waypoints. Y is up; the ground spans
// [-HALF_SIZE, HALF_SIZE] in x and z. Every builder of the level reads the same plan.
namespace Village
{

constexpr float HALF_SIZE = 200.0f;
constexpr float ROAD_HALF_WIDTH = 2.6f;
// The road's faces lie this far above the ground they follow.
constexpr float ROAD_LIFT = 0.06f;

struct House {
    gfx::Vector centre; // on the ground, at the middle of the floor
    float width;        // along x before the turn
    float depth;        // along z before the turn
    float wallHeight;
    float roofHeight;
    bool turned; // a quarter turn: width runs along z
    bool tower;  // the church tower: a pyramid roof
};

struct WallSegment {
    gfx::Vector from;
    gfx::Vector to;
};

// The ground height, flattened under the village and along the roads.
float GroundHeight(float x, float z);
gfx::Vector OnGround(float x, float z);
// Distance to the nearest road's centre line.
float RoadDistance(float x, float z);
// Each road as points along its centre line, 2.5 units apart.
std::vector<std::vector<gfx::Vector>> Roads();

const std::vector<House>& Houses();
const std::vector<WallSegment>& Walls();
// Tree positions on the ground, clear of roads, houses and walls.
std::vector<gfx::Vector> Trees();

// Where the player starts (on the ground at the south end of the main road, looking north along +z)
// and the points the compass leads to, in order.
gfx::Vector Start();
std::vector<gfx::Vector> Waypoints();

} // namespace Village
