// The demo level's game elements in "settings\level05\settings.txt", listed by the game's own classes: the
// briefing at the start, the waypoints the compass leads along, the last of them the goal that wins the
// mission, the way out behind the start that loses it, and the pick-ups.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/MissionElements.h"
#include "tools/databuilder/Village.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/BackgroundAnimation.h"
#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int LEVEL = 5;
constexpr float PICKUP_HEIGHT = 0.6f;
constexpr int AMMO_MP40 = 28;
constexpr int HEALTH_BIG = 18;
constexpr int HEALTH_SMALL = 17;
constexpr float PLANE_HEIGHT = 70.0f;
constexpr int SENTRY_TYPE = 0;    // Soldat Trooper SMG
constexpr int SLEEPER_TYPE = 1;   // Soldat Trooper MG
constexpr int GRENADIER_TYPE = 3; // Soldat Trooper Grenade
constexpr int BAZOOKA_TYPE = 4;   // Soldat Trooper Bazooka
constexpr int GI_TYPE = 20;       // "G1 SMG", a friend
// By the first house on the left, beyond the reach of his gun from the start and from behind the roadblock.
constexpr float SENTRY_SIDE = 6.0f; // to the east of the road
constexpr float SENTRY_AHEAD = 32.0f;
constexpr float SENTRY_REACH = 22.0f;
constexpr int HOUSE = 4;
constexpr int BRIEFING_TEXT = 501;

Vector3 ToVector3(const gfx::Vector& v)
{
    return {v.x, v.y, v.z};
}

void AddWaypoints(LevelSettings& settings)
{
    std::vector<gfx::Vector> points = Village::Waypoints();
    for (size_t i = 0; i < points.size(); ++i) {
        int number = int(i) + 1;
        settings.Add(LEVEL, FormatString("Game Elements|waypoint_%d", number),
                     WaypointArea(points[i], number, i + 1 == points.size()), true);
    }
}

// Beside the road a little way ahead of the start.
std::shared_ptr<PowerUp> PickUp(float side, float ahead, int kind)
{
    gfx::Vector start = Village::Start();
    auto pickUp = std::make_shared<PowerUp>();
    pickUp->SetType(kind);
    gfx::Vector ground = Village::OnGround(start.x + side, start.z + ahead);
    pickUp->SetPosition(ToVector3(ground) + Vector3(0.0f, PICKUP_HEIGHT, 0.0f));
    return pickUp;
}

// The main road's centre nearest to the distance z along it.
gfx::Vector RoadPoint(float z)
{
    std::vector<gfx::Vector> road = Village::Roads()[0];
    gfx::Vector nearest = road.front();
    for (const gfx::Vector& point : road)
        if (std::fabs(point.z - z) < std::fabs(nearest.z - z))
            nearest = point;
    return Village::OnGround(nearest.x, nearest.z);
}

void AddSoldier(LevelSettings& settings, const char* name, std::shared_ptr<EnemySoldier> soldier)
{
    settings.Add(LEVEL, String("Game Elements|") + name, soldier, true);
}

// The sentry watches the road at the first house; the road up to him, with the roadblock across it, is the
// approach.
void AddSoldiers(LevelSettings& settings)
{
    gfx::Vector start = Village::Start();
    auto sentry = SoldierAt(SENTRY_TYPE, Village::OnGround(start.x + SENTRY_SIDE, start.z + SENTRY_AHEAD),
                            EnemySoldier::STANDING);
    sentry->SetShootingDistance(SENTRY_REACH);
    sentry->SetPowerUp(HEALTH_SMALL);
    AddSoldier(settings, "sentry", sentry);

    auto patroller = SoldierAt(SENTRY_TYPE, RoadPoint(-30.0f), EnemySoldier::PATROL_WALK);
    patroller->SetPatrolEnd(EnemySoldier::PATROL_WALK);
    PatrolPath& path = patroller->GetPatrolPath();
    path.Clear();
    for (float z : {-30.0f, -20.0f, -10.0f, 0.0f})
        path.AddPoint(ToVector3(RoadPoint(z)));
    patroller->Reset();
    AddSoldier(settings, "patrol", patroller);

    gfx::Vector crossroads = Village::Waypoints()[0];
    AddSoldier(
        settings, "grenadier",
        SoldierAt(GRENADIER_TYPE, Village::OnGround(crossroads.x + 4.0f, crossroads.z - 4.0f), EnemySoldier::KNEELING));
    AddSoldier(
        settings, "bazooka",
        SoldierAt(BAZOOKA_TYPE, Village::OnGround(crossroads.x - 5.0f, crossroads.z + 8.0f), EnemySoldier::STANDING));
    const Village::House& house = Village::Houses()[HOUSE];
    auto sleeper = SoldierAt(SLEEPER_TYPE, house.centre, EnemySoldier::STANDING);
    // On the floor, not dropped onto the roof above it.
    sleeper->SetOnGround(false);
    sleeper->SetStartActive(false);
    sleeper->SetActivationDistance(8.0f);
    AddSoldier(settings, "house", sleeper);
    AddSoldier(settings, "gi",
               SoldierAt(GI_TYPE, Village::OnGround(start.x - 3.0f, start.z + 2.0f), EnemySoldier::STANDING));
}

} // namespace

std::shared_ptr<TargetArea> WaypointArea(const gfx::Vector& centre, int number, bool goal)
{
    if (goal)
        return MissionArea(centre, WAYPOINT_RADIUS, "mission completed");
    std::shared_ptr<TargetArea> area = MissionArea(centre, WAYPOINT_RADIUS, "next waypoint");
    area->GetTriggers().front().messageData = FormatString("%d", number + 1);
    return area;
}

void AddLevel5Elements(LevelSettings& settings)
{
    settings.Add(LEVEL, "Game Elements|briefing", Briefing(Village::Start(), BRIEFING_TEXT), true);
    AddWaypoints(settings);
    AddSoldiers(settings);
    // The road back south leaves the village: taking it gives the mission up.
    settings.Add(LEVEL, "Game Elements|way_out", WayOut(RoadPoint(Village::Start().z - WAY_OUT_BEHIND)), true);
    settings.Add(LEVEL, "Game Elements|powerup_ammo", PickUp(-2.0f, 12.0f, AMMO_MP40), true);
    settings.Add(LEVEL, "Game Elements|powerup_health", PickUp(2.0f, 16.0f, HEALTH_BIG), true);
    auto plane = std::make_shared<BackgroundAnimation>();
    plane->SetPosition(ToVector3(Village::OnGround(0.0f, 12.0f)) + Vector3(0.0f, PLANE_HEIGHT, 0.0f));
    settings.Add(LEVEL, "Game Elements|me109", plane, true);
}
