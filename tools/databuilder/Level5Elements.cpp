// The demo level's game elements in "settings\level05\settings.txt", listed by the game's own classes: the
// waypoints the compass leads along, the last of them the goal that wins the mission, and the pick-ups.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/Village.h"

#include "elements/BackgroundAnimation.h"
#include "elements/PowerUp.h"
#include "elements/TargetArea.h"

#include <memory>

namespace
{

constexpr int LEVEL = 5;
constexpr float WAYPOINT_RADIUS = 6.0f;
constexpr float PICKUP_HEIGHT = 0.6f;
constexpr int AMMO_MP40 = 28;
constexpr int HEALTH_BIG = 18;
constexpr float PLANE_HEIGHT = 70.0f;

Vector3 ToVector3(const gfx::Vector& v)
{
    return {v.x, v.y, v.z};
}

// Entering an area points the compass on, or at the last one wins; either way the area then switches off.
std::shared_ptr<TargetArea> Waypoint(const gfx::Vector& centre, int number, bool goal)
{
    auto area = std::make_shared<TargetArea>();
    area->SetSnapToGround(false);
    area->SetPosition(ToVector3(centre));
    area->SetSnapToGround(true);
    area->SetRadius(WAYPOINT_RADIUS);
    if (goal)
        area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "mission completed", "", ""});
    else
        area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "next waypoint", FormatString("%d", number + 1), ""});
    area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
    return area;
}

void AddWaypoints(LevelSettings& settings)
{
    std::vector<gfx::Vector> points = Village::Waypoints();
    for (size_t i = 0; i < points.size(); ++i) {
        int number = int(i) + 1;
        settings.Add(LEVEL, FormatString("Game Elements|waypoint_%d", number),
                     Waypoint(points[i], number, i + 1 == points.size()), true);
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

} // namespace

void AddLevel5Elements(LevelSettings& settings)
{
    AddWaypoints(settings);
    settings.Add(LEVEL, "Game Elements|powerup_ammo", PickUp(-2.0f, 12.0f, AMMO_MP40), true);
    settings.Add(LEVEL, "Game Elements|powerup_health", PickUp(2.0f, 16.0f, HEALTH_BIG), true);
    auto plane = std::make_shared<BackgroundAnimation>();
    plane->SetPosition(ToVector3(Village::OnGround(0.0f, 12.0f)) + Vector3(0.0f, PLANE_HEIGHT, 0.0f));
    settings.Add(LEVEL, "Game Elements|me109", plane, true);
}
