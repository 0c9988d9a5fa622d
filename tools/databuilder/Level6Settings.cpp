// Level 6's blocks of the car: "Kuebelwagen" with its vehicle tuned for the roads, the car's "Player Control"
// with the gun it lists as "Machinegun", the trucks, the boss car with the area that starts it, and the goal at
// the end of the street. Stand-ins list the same values in the same layout as the game's car, control and gun,
// which need a running level to exist.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/Places.h"
#include "tools/databuilder/WaypointArea.h"

#include "elements/TargetArea.h"
#include "elements/Truck.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "physics/Vehicle.h"

#include <memory>

namespace
{

constexpr int LEVEL = 6;

class CarListing : public Object
{
public:
    const char* GetClassName() const override { return "Kuebelwagen"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Kuebelwagen", name);
        serializer->Value("Wireframe", &wireframe);
        serializer->Value("Gemoetry", &geometry);
        serializer->Value("Chassis Offset", &chassisOffset);
        serializer->Value("Steering Wheel Offset", &steeringWheelOffset);
        serializer->Value("Vehicle", &vehicle);
        serializer->EndSection();
    }

    bool wireframe = false;
    bool geometry = true;
    Vector3 chassisOffset;
    Vector3 steeringWheelOffset;
    Vehicle vehicle;
};

class GunListing : public Object
{
public:
    const char* GetClassName() const override { return "KuebelwagenMachinegun"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Tank Machinegun", name);
        serializer->Value("Offset Gun", &gunOffset);
        serializer->Value("Offset Muzzle", &muzzleOffset);
        serializer->Value("Ammo per Clip", &ammoPerClip);
        serializer->Value("Fire Delay", &fireDelay);
        serializer->Value("Reload Delay", &reloadDelay);
        serializer->Value("Recoil Delay", &recoilDelay);
        serializer->Hint("angle", "");
        serializer->Value("Rotation Limit X", &rotationLimit);
        serializer->Hint("angle", "");
        serializer->Value("Rotation Limit Y", &rotationLimit);
        serializer->Value("Bullet Damage", &bulletDamage);
        serializer->EndSection();
    }

    Vector3 gunOffset;
    Vector3 muzzleOffset;
    int ammoPerClip = 50;
    float fireDelay = 0.05f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    float rotationLimit = 0.5235988f;
    float bulletDamage = 10.0f;
};

class ControlListing : public Object
{
public:
    const char* GetClassName() const override { return "KuebelwagenPlayerControl"; }

    void Serialize(Serializer* serializer, const char* name) override
    {
        serializer->BeginSection("Kuebelwagen Player Control", name);
        serializer->Value("Position", &position);
        serializer->Value("Driver Offset", &driverOffset);
        serializer->Value("Machinegun", &gun);
        serializer->EndSection();
    }

    Vector3 position;
    Vector3 driverOffset;
    GunListing gun;
};

// The roads are gravel: a little less grip than the defaults, and a softer engine, so the car keeps to them.
std::shared_ptr<Object> Car()
{
    auto car = std::make_shared<CarListing>();
    car->steeringWheelOffset = {-0.35f, 0.55f, 0.35f};
    Vehicle& vehicle = car->vehicle;
    vehicle.engineBP.torque = 400.0f;
    for (float& friction : vehicle.wheelsBP.friction)
        friction = 1.1f;
    vehicle.steeringBP.maxSteeringAngle = 0.4f;
    return car;
}

std::shared_ptr<Object> Control()
{
    auto control = std::make_shared<ControlListing>();
    control->driverOffset = {-0.35f, 1.05f, -0.2f};
    control->gun.gunOffset = {0.35f, 1.0f, 0.55f};
    control->gun.muzzleOffset = {0.0f, 0.0f, 0.9f};
    return control;
}

// The car starts here, facing +x, in the middle of the street, which runs along z.
const Vector3 CAR_START(-513.4305f, 0.0f, -164.22522f);
// The street's south end, where the boss car waits, and its north end, where the drive ends.
const Vector3 BOSS_CAR_START = CAR_START + Vector3(0.0f, 0.0f, -40.0f);
const Vector3 GOAL = CAR_START + Vector3(0.0f, 0.0f, 44.0f);
constexpr float BOSS_CAR_AREA_RADIUS = 15.0f;
constexpr float BOSS_CAR_SPEED = 6.0f;

// A troop truck parked across the car's way, 25 units ahead of it.
std::shared_ptr<Truck> ParkedTruck()
{
    auto truck = std::make_shared<Truck>();
    truck->SetType(0);
    truck->SetPosition(CAR_START + Vector3(25.0f, 0.0f, 0.0f));
    truck->SetRotation(Quaternion(HALF_PI, VECTOR3_Y));
    return truck;
}

// A field car driving a loop beside the start from the first frame, waiting a moment at its second corner.
std::shared_ptr<Truck> Patrol()
{
    auto car = std::make_shared<Truck>();
    car->SetType(4);
    car->SetStartState(PathVehicle::DRIVING);
    Vector3 corner = CAR_START + Vector3(10.0f, 0.0f, 30.0f);
    car->SetPosition(corner);
    PatrolPath& path = car->GetPatrolPath();
    path.SetSnapToGround(false);
    for (const Vector3& offset : {Vector3(40.0f, 0.0f, 0.0f), Vector3(40.0f, 0.0f, 40.0f), Vector3(0.0f, 0.0f, 40.0f),
                                  Vector3(0.0f, 0.0f, 0.0f)})
        path.AddPoint(corner + offset);
    path.SetSnapToGround(true);
    car->GetCommands().push_back({1, Truck::WAIT, 2.0f, "", "", ""});
    return car;
}

// The boss car waits at the south end until "boss car" starts it, then flees round the houses east of the street.
std::shared_ptr<Truck> BossCar()
{
    auto car = std::make_shared<Truck>();
    car->SetType(Truck::BOSS_CAR);
    car->SetPosition(BOSS_CAR_START);
    car->SetRotation(Quaternion(PI, VECTOR3_Y));
    PatrolPath& path = car->GetPatrolPath();
    path.SetSnapToGround(false);
    for (const Vector3& offset : {Vector3(20.0f, 0.0f, 0.0f), Vector3(20.0f, 0.0f, 70.0f), Vector3(0.0f, 0.0f, 70.0f),
                                  Vector3(0.0f, 0.0f, 0.0f)})
        path.AddPoint(BOSS_CAR_START + offset);
    path.SetSnapToGround(true);
    car->GetCommands().push_back({0, Truck::SET_SPEED, BOSS_CAR_SPEED, "", "", ""});
    return car;
}

gfx::Vector OnStreet(const Vector3& point)
{
    return Places::OnGround(Places::Of(LEVEL), point.x, point.z);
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
    settings.Add(LEVEL, "Kuebelwagen", Car());
    settings.Add(LEVEL, "Player Control", Control());
    settings.Add(LEVEL, "Game Elements|truck_parked", ParkedTruck(), true);
    settings.Add(LEVEL, "Game Elements|truck_patrol", Patrol(), true);
    settings.Add(LEVEL, "Game Elements|boss_car", BossCar(), true);
    settings.Add(LEVEL, "Game Elements|area_boss_car", BossCarArea(), true);
    settings.Add(LEVEL, "Game Elements|area_goal", WaypointArea(OnStreet(GOAL), 1, true), true);
}
