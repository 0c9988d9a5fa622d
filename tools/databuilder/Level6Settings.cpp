// Level 6's blocks of the car: "Kuebelwagen" with its vehicle tuned for the roads, and the car's "Player
// Control" with the gun it lists as "Machinegun". Stand-ins list the same values in the same layout as the
// game's car, control and gun, which need a running level to exist.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"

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

// The car starts here, facing +x.
const Vector3 CAR_START(-513.4305f, 0.0f, -164.22522f);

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

} // namespace

void AddLevel6Settings(LevelSettings& settings)
{
    settings.Add(LEVEL, "Kuebelwagen", Car());
    settings.Add(LEVEL, "Player Control", Control());
    settings.Add(LEVEL, "Game Elements|truck_parked", ParkedTruck(), true);
    settings.Add(LEVEL, "Game Elements|truck_patrol", Patrol(), true);
}
