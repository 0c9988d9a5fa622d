// Level 6's blocks of the car: "Kuebelwagen" with its vehicle tuned for the roads, the car's "Player Control"
// with the gun it lists as "Machinegun", the trucks, the boss car with the area that starts it, the briefing at
// the start and the goal at the end of the street, each listed by the game's own class.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/MissionElements.h"
#include "tools/databuilder/PlaceElements.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/MathConstants.h"
#include "game/Kuebelwagen.h"
#include "game/KuebelwagenMachinegun.h"
#include "game/KuebelwagenPlayerControl.h"
#include "physics/Vehicle.h"

#include <memory>

namespace
{

constexpr int LEVEL = 6;

// The car and the control that drives it with its gun, which it lists as its own: listed as two blocks.
struct CarDrive {
    CarDrive() : gun(nullptr), control(&car, &gun) {}

    Kuebelwagen car;
    KuebelwagenMachinegun gun;
    KuebelwagenPlayerControl control;
};

// The roads are gravel: a little less grip than the defaults, and a softer engine, so the car keeps to them.
std::shared_ptr<CarDrive> Drive()
{
    auto drive = std::make_shared<CarDrive>();
    drive->car.SetSteeringWheelOffset({-0.35f, 0.55f, 0.35f});
    Vehicle& vehicle = *drive->car.GetVehicle();
    vehicle.engineBP.torque = 400.0f;
    for (float& friction : vehicle.wheelsBP.friction)
        friction = 1.1f;
    vehicle.steeringBP.maxSteeringAngle = 0.4f;
    drive->control.SetDriverOffset({-0.35f, 1.05f, -0.2f});
    drive->gun.SetOffsets({0.35f, 1.0f, 0.55f}, {0.0f, 0.0f, 0.9f});
    return drive;
}

// The car starts here, facing +x, in the middle of the street, which runs along z.
const Vector3 CAR_START(-513.4305f, 0.0f, -164.22522f);
// The street's south end, where the boss car waits, and its north end, where the drive ends.
const Vector3 BOSS_CAR_START = CAR_START + Vector3(0.0f, 0.0f, -40.0f);
const Vector3 GOAL = CAR_START + Vector3(0.0f, 0.0f, 44.0f);
constexpr float BOSS_CAR_AREA_RADIUS = 15.0f;
constexpr float BOSS_CAR_SPEED = 6.0f;
constexpr int BRIEFING_TEXT = 601;

const Places::Place& Town()
{
    return Places::Of(LEVEL);
}

// A troop truck parked across the car's way, 25 units ahead of it.
std::shared_ptr<Truck> ParkedTruck()
{
    return PlaceElements::ParkedTruck(Town(), CAR_START.x + 25.0f, CAR_START.z);
}

// A field car driving a loop beside the start from the first frame, waiting a moment at its second corner.
std::shared_ptr<Truck> Patrol()
{
    auto car = std::make_shared<Truck>();
    car->SetType(4);
    car->SetStartState(PathVehicle::DRIVING);
    PlaceElements::Route(*car, Town(), CAR_START + Vector3(10.0f, 0.0f, 30.0f),
                         {Vector3(40.0f, 0.0f, 0.0f), Vector3(40.0f, 0.0f, 40.0f), Vector3(0.0f, 0.0f, 40.0f),
                          Vector3(0.0f, 0.0f, 0.0f)});
    car->GetCommands().push_back({1, Truck::WAIT, 2.0f, "", "", ""});
    return car;
}

// The boss car waits at the south end until "boss car" starts it, then flees round the houses east of the street.
std::shared_ptr<Truck> BossCar()
{
    auto car = std::make_shared<Truck>();
    car->SetType(Truck::BOSS_CAR);
    car->SetRotation(Quaternion(PI, VECTOR3_Y));
    PlaceElements::Route(*car, Town(), BOSS_CAR_START,
                         {Vector3(20.0f, 0.0f, 0.0f), Vector3(20.0f, 0.0f, 70.0f), Vector3(0.0f, 0.0f, 70.0f),
                          Vector3(0.0f, 0.0f, 0.0f)});
    car->GetCommands().push_back({0, Truck::SET_SPEED, BOSS_CAR_SPEED, "", "", ""});
    return car;
}

gfx::Vector OnStreet(const Vector3& point)
{
    return Places::OnGround(Town(), point.x, point.z);
}

// Driving up to the boss car starts it: "boss car" to every listener, once.
std::shared_ptr<TargetArea> BossCarArea()
{
    auto area = std::make_shared<TargetArea>();
    area->SetSnapToGround(false);
    gfx::Vector centre = OnStreet(BOSS_CAR_START);
    area->SetPosition(Vector3(centre.x, centre.y, centre.z));
    area->SetSnapToGround(true);
    area->SetRadius(BOSS_CAR_AREA_RADIUS);
    area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "boss car", "", ""});
    area->GetTriggers().push_back({TargetAreaTrigger::ENTER, "deactivate", "", "me"});
    return area;
}

} // namespace

void AddLevel6Settings(LevelSettings& settings)
{
    std::shared_ptr<CarDrive> drive = Drive();
    settings.Add(LEVEL, "Kuebelwagen", std::shared_ptr<Object>(drive, &drive->car));
    settings.Add(LEVEL, "Player Control", std::shared_ptr<Object>(drive, &drive->control));
    settings.Add(LEVEL, "Game Elements|truck_parked", ParkedTruck(), true);
    settings.Add(LEVEL, "Game Elements|truck_patrol", Patrol(), true);
    settings.Add(LEVEL, "Game Elements|boss_car", BossCar(), true);
    settings.Add(LEVEL, "Game Elements|area_boss_car", BossCarArea(), true);
    settings.Add(LEVEL, "Game Elements|briefing", Briefing(OnStreet(CAR_START), BRIEFING_TEXT), true);
    // The compass leads to the goal.
    settings.Add(LEVEL, "Game Elements|waypoint_1", WaypointArea(OnStreet(GOAL), 1, true), true);
}
