// Level 4's blocks of the tank ride: the "Tank" with its turret gun, the "Player Control" riding the route
// with its speed list, the enemies along the way and the goal on the route that ends the ride, each listed by
// the game's own class.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/MissionElements.h"
#include "tools/databuilder/PlaceElements.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/Tank.h"
#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/MathConstants.h"
#include "engine/Vector3.h"
#include "game/PlayerTank.h"
#include "game/TankMachinegun.h"
#include "game/TankPlayerControl.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int LEVEL = 4;

// The tank and the control that rides it, which refers to the tank and its gun: listed as two blocks.
struct TankRide {
    TankRide() : tank(LevelTextures::LevelFolder(LEVEL).c_str()), control(tank.GetMachinegun(), &tank) {}

    PlayerTank tank;
    TankPlayerControl control;
};

std::shared_ptr<TankRide> Ride()
{
    auto ride = std::make_shared<TankRide>();
    TankMachinegun* gun = ride->tank.GetMachinegun();
    gun->SetOffsets({0.0f, 1.6f, 0.0f}, {0.0f, 0.95f, 0.0f}, {0.0f, 0.0f, 1.2f});
    // Twice a rifle's: a Tiger's 500 hit points take a hundred hits at its quarter, about two belts.
    gun->SetBulletDamage(20.0f);
    ride->control.SetDriverOffset({0.0f, 3.0f, 0.0f});
    // Slow off the start, faster over the open steppe, slow again for the last stretch of the lap.
    ride->control.AddSpeedChange(0.05f, 60.0f);
    ride->control.AddSpeedChange(0.8f, 30.0f);
    return ride;
}

// The route is a circle of 120 about the middle, ridden anticlockwise seen from above from its first point
// on +x; the ride's goal lies this far round it.
constexpr float RIDE_RADIUS = 120.0f;
constexpr float GOAL_ANGLE = 1.45f; // radians
constexpr float GOAL_RADIUS = 8.0f;
// The Tiger keeps outside the ride, level with the rider from the start to the goal and within its rockets'
// reach of 100. It waits in the haze ahead until the ride comes this far round, some 18 s after the start,
// then drives and fires for as long as it lives.
constexpr float TIGER_RADIUS = 135.0f;
constexpr float TIGER_WAKE_ANGLE = 0.36f; // radians: the rim of the area is reached at 0.28
constexpr float TIGER_WAKE_RADIUS = 10.0f;
constexpr int BRIEFING_TEXT = 401;
constexpr float TIGER_FROM = 0.5f; // radians
constexpr float TIGER_TO = 1.3f;
constexpr float TIGER_SPEED = 2.5f;
constexpr float SHOOTING_SECONDS = 600.0f;

Vector3 Around(float radius, float angle)
{
    return Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
}

const Vector3 RIDE_START = Around(RIDE_RADIUS, 0.0f);

const Places::Place& Steppe()
{
    return Places::Of(LEVEL);
}

// The Tiger drives to and fro beside the ride from the first frame.
std::shared_ptr<Tank> Tiger()
{
    auto tank = std::make_shared<Tank>();
    tank->SetStartState(PathVehicle::DRIVING);
    tank->SetStartActive(false);
    Vector3 from = Around(TIGER_RADIUS, TIGER_FROM);
    PlaceElements::Route(*tank, Steppe(), from, {Around(TIGER_RADIUS, TIGER_TO) - from, Vector3(0.0f, 0.0f, 0.0f)});
    tank->GetCommands().push_back({0, Tank::SET_SPEED, TIGER_SPEED, ""});
    tank->GetCommands().push_back({0, Tank::SHOOT_TARGET, SHOOTING_SECONDS, ""});
    return tank;
}

// A convoy truck on the road ahead from the first frame, and one parked in the gunner's view at the start.
std::shared_ptr<Truck> ConvoyTruck()
{
    auto truck = std::make_shared<Truck>();
    truck->SetType(1);
    truck->SetStartState(PathVehicle::DRIVING);
    PlaceElements::Route(*truck, Steppe(), RIDE_START + Vector3(-30.0f, 0.0f, 30.0f),
                         {Vector3(-60.0f, 0.0f, 40.0f), Vector3(-100.0f, 0.0f, 100.0f), Vector3(0.0f, 0.0f, 0.0f)});
    truck->GetCommands().push_back({0, Truck::SET_SPEED, 8.0f, "", "", ""});
    return truck;
}

std::shared_ptr<Truck> ParkedTruck()
{
    auto truck = std::make_shared<Truck>();
    truck->SetType(8);
    truck->SetPosition(PlaceElements::Ground(Steppe(), RIDE_START.x + 25.0f, RIDE_START.z));
    return truck;
}

// Where the ride wakes the Tiger.
std::shared_ptr<TargetArea> TigerAlarm()
{
    Vector3 at = Around(RIDE_RADIUS, TIGER_WAKE_ANGLE);
    std::shared_ptr<TargetArea> area =
        MissionArea(Places::OnGround(Steppe(), at.x, at.z), TIGER_WAKE_RADIUS, "activate");
    area->GetTriggers().front().recipient = "tank_tiger";
    return area;
}

// The area the rider's eye reaches on the route, which completes the mission; the compass leads to it.
std::shared_ptr<TargetArea> Goal()
{
    Vector3 goal = Around(RIDE_RADIUS, GOAL_ANGLE);
    std::shared_ptr<TargetArea> area = WaypointArea(Places::OnGround(Steppe(), goal.x, goal.z), 1, true);
    area->SetRadius(GOAL_RADIUS);
    return area;
}

} // namespace

void AddLevel4Settings(LevelSettings& settings)
{
    std::shared_ptr<TankRide> ride = Ride();
    settings.Add(LEVEL, "Tank", std::shared_ptr<Object>(ride, &ride->tank));
    settings.Add(LEVEL, "Player Control", std::shared_ptr<Object>(ride, &ride->control));
    settings.Add(LEVEL, "Game Elements|tank_tiger", Tiger(), true);
    settings.Add(LEVEL, "Game Elements|truck_convoy", ConvoyTruck(), true);
    settings.Add(LEVEL, "Game Elements|truck_parked", ParkedTruck(), true);
    settings.Add(LEVEL, "Game Elements|area_tiger", TigerAlarm(), true);
    settings.Add(LEVEL, "Game Elements|briefing",
                 Briefing(Places::OnGround(Steppe(), RIDE_START.x, RIDE_START.z), BRIEFING_TEXT), true);
    settings.Add(LEVEL, "Game Elements|waypoint_1", Goal(), true);
}
