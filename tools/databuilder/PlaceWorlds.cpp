// The levels besides the village: for each its textures, its world "objects\level.bsp" (the land, the
// street and the houses of its settlement), its trees, sky dome, invisible walls and settings. Level 1
// also has its ground world "objects\level_ground.bsp", level 3 its lake "objects\see.dff".
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Buildings.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/MissionElements.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/PlaceElements.h"
#include "tools/databuilder/Places.h"
#include "tools/databuilder/Terrain.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"

#include "platform/gfx/Clump.h"
#include "platform/gfx/World.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace
{

constexpr float STREET_HALF_WIDTH = 2.6f;
constexpr float STREET_STEP = 2.5f;
constexpr float STREET_LIFT = 0.06f;
constexpr int LAKE_CELLS = 48;
constexpr int FLIGHT_LEVEL = 1;
const int ROUTED_LEVELS[] = {2, 8, 9, 10};
// Level 8 ends in its closing scene at the end of the route.
constexpr int CUTSCENE_LEVEL = 8;
const int GUARDED_LEVELS[] = {2, 8, 9, 10};
constexpr int GUARD_TYPE = 0; // Soldat Trooper SMG
// In these levels the goal lies out beyond the street's far end, held by a squad that a player must fight to
// get there: he cannot walk past it the way he passes the guards in the street.
const int GARRISONED_LEVELS[] = {2, 8, 9, 10};
constexpr float GOAL_BEYOND_STREET = 74.0f;
constexpr float GARRISON_SIGHT = 40.0f;
struct Garrisoned {
    int type;
    float x; // from the street's middle line
    float z; // from the goal, northwards
};
// The squad holds the way in three pairs, each 20 to 25 m beyond the one before: farther apart than a hit
// soldier's warning carries, and the next pair beyond sight of a player who fights the one before from its
// cover. So a player who fights meets one pair at a time, and one who only walks meets them all in the open.
const Garrisoned GARRISON[] = {{1, -1.5f, -50.0f}, {0, 1.5f, -50.0f}, {1, 4.5f, -25.0f},
                               {0, 7.5f, -25.0f},  {1, -1.5f, -5.0f}, {0, 1.5f, -5.0f}};
// Before each pair, 20 to 30 m from it, a short wall stands beside the way, higher than a man and wide enough to
// hide him from both guns of the pair: cover to fight the pair from. The first stands where the street ends, out
// of the sight of its last guards; a med-kit lies behind the last one, off the way.
struct Cover {
    float west;
    float east; // from the street's middle line
    float z;    // from the goal
};
const Cover COVERS[] = {{-9.0f, -3.5f, -70.0f}, {3.5f, 9.0f, -55.0f}, {-9.0f, -3.5f, -34.0f}};
constexpr float COVER_HEIGHT = 2.4f;
constexpr int HEALTH_BIG_KIND = 18;
constexpr float KIT_X = -6.0f;
constexpr float KIT_Z = -36.0f;
// A submachine gun and its ammunition lie on the way from the start, for the fight ahead.
constexpr int MP40_KIND = 9;
constexpr int AMMO_MP40_KIND = 28;
constexpr float GUN_AFTER_START = 8.0f;
constexpr float AMMO_AFTER_START = 12.0f;
// The town of level 7 is walled: its street ends at the wall beyond the goal, and the snowfield lies outside.
constexpr int WALLED_LEVEL = 7;
constexpr float TOWN_WALL_HALF_WIDTH = 24.0f; // from the street's middle line, behind the houses
constexpr float TOWN_WALL_BEYOND = 8.0f;      // beyond either end of the way from the start to the street's end
constexpr float TOWN_WALL_HEIGHT = 5.0f;
constexpr float TOWN_WALL_THICKNESS = 1.2f;
constexpr float TOWN_WALL_PIECE = 8.0f;
constexpr int GOAL_GROUP = 1;                                         // opened by the first waypoint
const int BRIEFING_TEXTS[] = {0, 201, 0, 0, 0, 0, 0, 801, 901, 1001}; // by level
// Where the player stands in the aircraft's cabin, towards its rear, and lands in the ground world.
const gfx::Vector CABIN_FLOOR{-56.0f, 4970.0f, -39.0f};
const gfx::Vector LANDING{-43.938168f, 0.0f, 66.642097f};
constexpr uint32_t LAKE_COLOUR = 0xb4203850; // alpha 180: the lake's action ripples it
constexpr gfx::Rgba WATER{40, 80, 120, 255};

gfx::Vector Lifted(const Places::Place& place, float x, float z)
{
    gfx::Vector ground = Places::OnGround(place, x, z);
    ground.y += STREET_LIFT;
    return ground;
}

// The settlement's street: a strip a little above the ground along z, u across it and v along it.
void AddStreet(Sectors& sectors, const Places::Place& place)
{
    float half = Places::StreetHalfLength(place);
    float x0 = place.town.x - STREET_HALF_WIDTH;
    float x1 = place.town.x + STREET_HALF_WIDTH;
    for (float z = place.town.z - half; z < place.town.z + half; z += STREET_STEP) {
        Mesh& mesh = sectors.At({place.town.x, 0.0f, z});
        mesh.material = ROAD;
        mesh.prelit = Grey(0.14f);
        float along = z - (place.town.z - half);
        mesh.Corners(Lifted(place, x0, z), Lifted(place, x1, z), Lifted(place, x1, z + STREET_STEP),
                     Lifted(place, x0, z + STREET_STEP), {0.0f, (along + STREET_STEP) / 6.0f, 1.0f, along / 6.0f});
        for (size_t k = mesh.vertices.size() - 4; k < mesh.vertices.size(); ++k)
            mesh.vertices[k].normal = {0.0f, 1.0f, 0.0f};
    }
}

// A stone wall of the height from one corner to another on the ground, in pieces that follow its height.
void AddWallAlong(Sectors& sectors, const Places::Place& place, const gfx::Vector& from, const gfx::Vector& to,
                  float height)
{
    gfx::Vector d = to - from;
    int pieces = std::max(1, int(std::ceil(std::hypot(d.x, d.z) / TOWN_WALL_PIECE)));
    const float half = TOWN_WALL_THICKNESS * 0.5f;
    for (int i = 0; i < pieces; ++i) {
        gfx::Vector a = from + d * (float(i) / float(pieces));
        gfx::Vector b = from + d * (float(i + 1) / float(pieces));
        float foot = std::min(Places::GroundHeight(place, a.x, a.z), Places::GroundHeight(place, b.x, b.z));
        gfx::Vector low{std::min(a.x, b.x) - half, foot - FOUNDATION, std::min(a.z, b.z) - half};
        gfx::Vector high{std::max(a.x, b.x) + half, foot + height, std::max(a.z, b.z) + half};
        Mesh& mesh = sectors.At((a + b) * 0.5f);
        mesh.material = STONE;
        mesh.prelit = Grey(0.1f);
        mesh.Box(low, high, {}, 0.5f);
    }
}

// The wall round the town: behind the houses on both sides, behind the start and beyond the street's end.
void AddTownWall(Sectors& sectors, const Places::Place& place)
{
    float west = place.town.x - TOWN_WALL_HALF_WIDTH;
    float east = place.town.x + TOWN_WALL_HALF_WIDTH;
    float south = Places::Start(place).z - TOWN_WALL_BEYOND;
    float north = place.town.z + Places::StreetHalfLength(place) + TOWN_WALL_BEYOND;
    const gfx::Vector corners[4] = {{west, 0.0f, south}, {east, 0.0f, south}, {east, 0.0f, north}, {west, 0.0f, north}};
    for (int side = 0; side < 4; ++side)
        AddWallAlong(sectors, place, corners[side], corners[(side + 1) % 4], TOWN_WALL_HEIGHT);
}

bool IsOneOf(int level, std::span<const int> levels)
{
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The plain missions lead through the settlement to its far end, or out beyond it to a garrisoned goal, which
// wins them, or in level 8 starts the closing scene; the goal opens only once the middle of the street is
// reached, so that it lies at the end of the way. Turning back past the start leaves the place and gives the mission
// up.
gfx::Vector Goal(const Places::Place& place)
{
    float far = place.town.z + Places::StreetHalfLength(place) - 4.0f;
    if (IsOneOf(place.level, GARRISONED_LEVELS))
        far += GOAL_BEYOND_STREET;
    return Places::OnGround(place, place.town.x, far);
}

// The walls beside the way to the goal that the garrison's pairs are fought from.
void AddCover(Sectors& sectors, const Places::Place& place)
{
    gfx::Vector goal = Goal(place);
    for (const Cover& cover : COVERS) {
        gfx::Vector west{goal.x + cover.west, 0.0f, goal.z + cover.z};
        gfx::Vector east{goal.x + cover.east, 0.0f, goal.z + cover.z};
        AddWallAlong(sectors, place, west, east, COVER_HEIGHT);
    }
}

bool WritePlaceWorld(GameDirectory& directory, const Places::Place& place, const String& name)
{
    float h = place.halfSize;
    gfx::World world({{-h, -20.0f, -h}, {h, place.hills + place.mountains * 1.6f + 40.0f, h}});
    AddWorldMaterials(world);
    Sectors sectors(h, Places::TerrainSectors(place));
    HeightField height = [&place](float x, float z) { return Places::GroundHeight(place, x, z); };
    for (int z = 0; z < sectors.GetTileCount(); ++z)
        for (int x = 0; x < sectors.GetTileCount(); ++x)
            AddTerrain(sectors.Tile(x, z), height, sectors.TileStart(x), sectors.TileStart(z), sectors.TileSize(),
                       Places::TERRAIN_CELLS, GRASS, place.groundRepeat);
    AddStreet(sectors, place);
    for (const Village::House& house : Places::Houses(place)) {
        float doorSide = house.centre.x > place.town.x ? -1.0f : 1.0f;
        sectors.At(house.centre).Append(HouseMesh(house, doorSide, place.houses), HousePlacement(house));
    }
    if (place.level == WALLED_LEVEL)
        AddTownWall(sectors, place);
    if (IsOneOf(place.level, GARRISONED_LEVELS))
        AddCover(sectors, place);
    bool ok = sectors.MoveInto(world);
    return WriteWorld(directory, LevelTextures::LevelFolder(place.level) + name, world) && ok;
}

// A fine grid of the water's surface, prelit translucent, that the lake's action sets in motion.
bool WriteLake(GameDirectory& directory, const Places::Place& place)
{
    Mesh mesh;
    mesh.prelit = LAKE_COLOUR;
    float size = 2.0f * place.lakeRadius * 1.1f;
    float cell = size / LAKE_CELLS;
    gfx::Vector corner{place.lake.x - size * 0.5f, Places::LAKE_LEVEL, place.lake.z - size * 0.5f};
    for (int j = 0; j < LAKE_CELLS; ++j)
        for (int i = 0; i < LAKE_CELLS; ++i)
            mesh.Quad(corner + gfx::Vector{i * cell, 0.0f, (j + 1) * cell}, {cell, 0.0f, 0.0f}, {0.0f, 0.0f, -cell},
                      {float(i) / 8.0f, float(j) / 8.0f, float(i + 1) / 8.0f, float(j + 1) / 8.0f});
    std::unique_ptr<gfx::Clump> lake(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial("", "", WATER)})));
    return WriteClump(directory, LevelTextures::LevelFolder(place.level) + "objects\\see.dff", *lake);
}

void AddRoute(LevelSettings& settings, const Places::Place& place)
{
    gfx::Vector goal = Goal(place);
    std::shared_ptr<TargetArea> middle = WaypointArea(Places::OnGround(place, place.town.x, place.town.z), 1, false);
    middle->GetTriggers().insert(middle->GetTriggers().begin(),
                                 {TargetAreaTrigger::ENTER, "activate group", FormatString("%d", GOAL_GROUP), ""});
    settings.Add(place.level, "Game Elements|waypoint_1", middle, true);
    std::shared_ptr<TargetArea> end =
        place.level == CUTSCENE_LEVEL ? MissionArea(goal, WAYPOINT_RADIUS, "cutscene") : WaypointArea(goal, 2, true);
    end->SetGroup(GOAL_GROUP);
    end->SetFlags(GameElement::VISIBLE);
    settings.Add(place.level, "Game Elements|waypoint_2", end, true);
    gfx::Vector start = Places::Start(place);
    settings.Add(place.level, "Game Elements|briefing", Briefing(start, BRIEFING_TEXTS[place.level - 1]), true);
    settings.Add(place.level, "Game Elements|way_out",
                 WayOut(Places::OnGround(place, start.x, start.z - WAY_OUT_BEHIND)), true);
}

// The guards keep awake to the gaps between the settlement's houses, which hide them from the street until the
// player draws level: one by the first house, one on the other side halfway along and one past the last house
// by the goal. The open ground before the houses is the approach.
void AddGuards(LevelSettings& settings, const Places::Place& place)
{
    const gfx::Vector posts[3] = {Places::Alley(place, 0, 1.0f), Places::Alley(place, place.housesPerSide / 2, -1.0f),
                                  Places::Alley(place, place.housesPerSide - 1, 1.0f)};
    for (int i = 0; i < 3; i++) {
        std::shared_ptr<EnemySoldier> guard = SoldierAt(GUARD_TYPE, posts[i], EnemySoldier::STANDING);
        settings.Add(place.level, FormatString("Game Elements|guard_%d", i + 1), guard, true);
    }
}

// The squad before the goal in its pairs, awake and facing the way the player comes, seeing farther than the
// guards, and the weapons and the med-kit for the fight.
void AddGarrison(LevelSettings& settings, const Places::Place& place)
{
    gfx::Vector goal = Goal(place);
    int number = 1;
    for (const Garrisoned& post : GARRISON) {
        gfx::Vector feet = Places::OnGround(place, goal.x + post.x, goal.z + post.z);
        std::shared_ptr<EnemySoldier> soldier = SoldierAt(post.type, feet, EnemySoldier::STANDING);
        soldier->SetShootingDistance(GARRISON_SIGHT);
        settings.Add(place.level, FormatString("Game Elements|garrison_%d", number++), soldier, true);
    }
    gfx::Vector start = Places::Start(place);
    settings.Add(place.level, "Game Elements|powerup_mp40",
                 PlaceElements::PickUp(place, MP40_KIND, start.x, start.z + GUN_AFTER_START), true);
    settings.Add(place.level, "Game Elements|powerup_ammo",
                 PlaceElements::PickUp(place, AMMO_MP40_KIND, start.x, start.z + AMMO_AFTER_START), true);
    settings.Add(place.level, "Game Elements|powerup_kit",
                 PlaceElements::PickUp(place, HEALTH_BIG_KIND, goal.x + KIT_X, goal.z + KIT_Z), true);
}

bool BuildPlace(GameDirectory& directory, LevelSettings& settings, const Places::Place& place)
{
    String folder = LevelTextures::LevelFolder(place.level);
    bool ok = LevelTextures::WriteGroundTextures(directory, folder, place.climate->ground);
    ok = LevelTextures::WriteBuildingTextures(directory, folder) && ok;
    ok = WritePlaceWorld(directory, place, "objects\\level.bsp") && ok;
    std::vector<gfx::Vector> trees = Places::Trees(place);
    ok = WriteTrees(directory, folder, trees, place.climate->foliage) && ok;
    // The tank level turns its dome only about the vertical.
    ok = WriteSkyDome(directory, folder, place.sky, place.level == 4) && ok;
    // Level 1's walls stand round the ground where the player lands, not round the land below the flight. Where
    // the player drives, the walls keep to the edge: the road runs out near it.
    float walled = (place.level == FLIGHT_LEVEL ? Places::DropZone().halfSize : place.halfSize) *
                   (place.driven ? 1.0f : WALLS_INSIDE_RIDGE);
    ok = WritePlayerCollision(directory, folder, walled, place.driven ? trees : std::vector<gfx::Vector>()) && ok;
    if (place.lakeRadius > 0.0f)
        ok = WriteLake(directory, place) && ok;
    if (place.level == FLIGHT_LEVEL) {
        AddFlightSettings(settings, place.lighting, Places::DropZone().lighting, CABIN_FLOOR,
                          Places::OnGround(Places::DropZone(), LANDING.x, LANDING.z));
        AddLevel1Particles(settings);
    } else {
        AddStandardLevelSettings(settings, place.level, place.lighting, Places::Start(place));
    }
    if (IsOneOf(place.level, GUARDED_LEVELS))
        AddGuards(settings, place);
    if (IsOneOf(place.level, ROUTED_LEVELS))
        AddRoute(settings, place);
    if (IsOneOf(place.level, GARRISONED_LEVELS))
        AddGarrison(settings, place);
    return ok;
}

} // namespace

bool BuildPlaces(GameDirectory& directory, LevelSettings& settings)
{
    bool ok = true;
    for (const Places::Place& place : Places::All())
        ok = BuildPlace(directory, settings, place) && ok;
    return WritePlaceWorld(directory, Places::DropZone(), "objects\\level_ground.bsp") && ok;
}
