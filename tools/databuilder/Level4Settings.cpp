// Level 4's blocks of the tank ride: the "Tank" with its turret gun, the "Player Control" riding the route
// with its speed list, the enemies along the way and the goal on the route that ends the ride. Stand-ins list
// the same values in the same layout as the game's tank and control, which need a running level to exist.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/Places.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/Tank.h"
#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/MathConstants.h"
#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/Vector3.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int LEVEL = 4;

class GunListing : public Object
{
public:
    const char* GetClassName() const override { return "TankMachinegun"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Tank Machinegun", name);
        serializer->Value("Offset Tower", &towerOffset);
        serializer->Value("Offset Gun", &gunOffset);
        serializer->Value("Offset Muzzle", &muzzleOffset);
        serializer->Value("Ammo per Clip", &ammoPerClip);
        serializer->Value("Fire Delay", &fireDelay);
        serializer->Value("Reload Delay", &reloadDelay);
        serializer->Value("Recoil Delay", &recoilDelay);
        serializer->Value("Bullet Damage", &bulletDamage);
        serializer->EndSection();
    }

    Vector3 towerOffset{0.0f, 1.6f, 0.0f};
    Vector3 gunOffset{0.0f, 0.95f, 0.0f};
    Vector3 muzzleOffset{0.0f, 0.0f, 1.2f};
    int ammoPerClip = 50;
    float fireDelay = 0.05f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    // Twice a rifle's: a Tiger's 500 hit points take a hundred hits at its quarter, about two belts.
    float bulletDamage = 20.0f;
};

class TankListing : public Object
{
public:
    const char* GetClassName() const override { return "PlayerTank"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Player Tank", name);
        serializer->Value("Offset", &offset);
        serializer->Value("Machinegun", &gun);
        serializer->EndSection();
    }

    Vector3 offset;
    GunListing gun;
};

class ControlListing : public Object
{
public:
    const char* GetClassName() const override { return "TankPlayerControl"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Tank Player Control", name);
        serializer->Value("Position", &position);
        serializer->Value("Angle X", &angleX);
        serializer->Value("Angle Y", &angleY);
        serializer->Hint("angle", "");
        serializer->Value("Minimum Angle X", &minAngleX);
        serializer->Hint("angle", "");
        serializer->Value("Maximum Angle X", &maxAngleX);
        serializer->Value("Driver Offset", &driverOffset);
        serializer->Value("Driver Offset2", &driverOffset2);
        serializer->Value("Rotation Speed X", &rotationSpeedX);
        serializer->Value("Rotation Speed Y", &rotationSpeedY);
        int count = int(speeds.size());
        serializer->Value("speed list", &count);
        for (int i = 0; i < count; ++i) {
            serializer->Value(FormatString("tank pos %d", i).c_str(), &speeds[size_t(i)].position);
            serializer->Value(FormatString("tank speed %d", i).c_str(), &speeds[size_t(i)].speed);
        }
        serializer->EndSection();
    }

    struct Entry {
        float position;
        float speed;
    };

    Vector3 position;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float minAngleX = -45.0f * DEG_TO_RAD;
    float maxAngleX = 30.0f * DEG_TO_RAD;
    Vector3 driverOffset{0.0f, 3.0f, 0.0f};
    Vector3 driverOffset2;
    float rotationSpeedX = 0.5f;
    float rotationSpeedY = 0.25f;
    // Slow off the start, faster over the open steppe, slow again for the last stretch of the lap.
    std::vector<Entry> speeds{{0.0f, 25.0f}, {0.05f, 60.0f}, {0.8f, 30.0f}};
};

// The route is a circle of 120 about the middle, ridden anticlockwise seen from above from its first point
// on +x; the ride's goal lies this far round it.
constexpr float RIDE_RADIUS = 120.0f;
constexpr float GOAL_ANGLE = 1.15f; // radians
constexpr float GOAL_RADIUS = 8.0f;
// The Tiger keeps outside the ride, level with the rider from the start to the goal and within its rockets'
// reach of 100, and fires for as long as it lives.
constexpr float TIGER_RADIUS = 135.0f;
constexpr float TIGER_FROM = 0.5f; // radians
constexpr float TIGER_TO = 1.3f;
constexpr float TIGER_SPEED = 2.5f;
constexpr float SHOOTING_SECONDS = 600.0f;

Vector3 Around(float radius, float angle)
{
    return Vector3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
}

const Vector3 RIDE_START = Around(RIDE_RADIUS, 0.0f);

template <class Vehicle> void Route(Vehicle& vehicle, const Vector3& start, std::initializer_list<Vector3> offsets)
{
    vehicle.SetPosition(start);
    PatrolPath& path = vehicle.GetPatrolPath();
    path.SetSnapToGround(false);
    for (const Vector3& offset : offsets)
        path.AddPoint(start + offset);
    path.SetSnapToGround(true);
}

// The Tiger drives to and fro beside the ride from the first frame.
std::shared_ptr<Tank> Tiger()
{
    auto tank = std::make_shared<Tank>();
    tank->SetStartState(PathVehicle::DRIVING);
    Vector3 from = Around(TIGER_RADIUS, TIGER_FROM);
    Route(*tank, from, {Around(TIGER_RADIUS, TIGER_TO) - from, Vector3(0.0f, 0.0f, 0.0f)});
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
    Route(*truck, RIDE_START + Vector3(-30.0f, 0.0f, 30.0f),
          {Vector3(-60.0f, 0.0f, 40.0f), Vector3(-100.0f, 0.0f, 100.0f), Vector3(0.0f, 0.0f, 0.0f)});
    truck->GetCommands().push_back({0, Truck::SET_SPEED, 8.0f, "", "", ""});
    return truck;
}

std::shared_ptr<Truck> ParkedTruck()
{
    auto truck = std::make_shared<Truck>();
    truck->SetType(8);
    truck->SetPosition(RIDE_START + Vector3(25.0f, 0.0f, 0.0f));
    return truck;
}

// The area the rider's eye reaches on the route, which completes the mission.
std::shared_ptr<TargetArea> Goal()
{
    const Places::Place& steppe = Places::Of(LEVEL);
    Vector3 goal = Around(RIDE_RADIUS, GOAL_ANGLE);
    std::shared_ptr<TargetArea> area = WaypointArea(Places::OnGround(steppe, goal.x, goal.z), 1, true);
    area->SetRadius(GOAL_RADIUS);
    return area;
}

} // namespace

void AddLevel4Settings(LevelSettings& settings)
{
    settings.Add(LEVEL, "Tank", std::make_shared<TankListing>());
    settings.Add(LEVEL, "Player Control", std::make_shared<ControlListing>());
    settings.Add(LEVEL, "Game Elements|tank_tiger", Tiger(), true);
    settings.Add(LEVEL, "Game Elements|truck_convoy", ConvoyTruck(), true);
    settings.Add(LEVEL, "Game Elements|truck_parked", ParkedTruck(), true);
    settings.Add(LEVEL, "Game Elements|area_goal", Goal(), true);
}
