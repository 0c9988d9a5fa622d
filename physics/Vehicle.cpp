/*
 * Turns a chassis body and twelve blueprints into a drivable car and keeps it current. Build
 * gathers the blueprints' values into one VehicleInfo, creates the kit vehicle from it and hands
 * that to a VehicleAction for the world to run; Destroy undoes this, and Rebuild does both around
 * a saved pose. Reading settings only raises flags, which the next Update acts on. SetChassis has
 * to come before Build, since the car is built on that body.
 */
#include "physics/Vehicle.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyFactory.h"
#include "physics/VehicleAction.h"
#include "platform/phys/Body.h"
#include "platform/phys/RaycastVehicle.h"
#include "platform/phys/World.h"

#include <cstdio>

namespace
{

const char* const WATCH_GROUP = "Car";
const Vector3 BUILD_POSITION(115.6f, 0.9f, -89.33f);
constexpr float MS_TO_KMH = 3.6f;

// Entry i titles the blueprint that GetBlueprint(i) returns, so both lists and BLUEPRINT_COUNT
// must change together.
const char* const BLUEPRINT_NAMES[] = {
    "Wheels",          "Chassis",           "Steering",
    "Engine",          "Transmission",      "Brakes",
    "Suspension",      "Aerodynamics",      "Angular Velocity Damper",
    "Raycast Vehicle", "Vehicle Framework", "Driver Input",
};

} // namespace

Vehicle::Vehicle()
{
    // AddWatch receives the addresses of members, so the destructor has to remove the watches that
    // point into this object.
    Debug* debug = Debug::Instance();
    debug->AddWatch("Velocity KMH", &speedKmh, WATCH_GROUP);
    debug->AddWatch("RPM", &rpm, WATCH_GROUP);
    debug->AddWatch("Gear", &gear, WATCH_GROUP);
    debug->AddWatch("skid energy", &skidEnergy, WATCH_GROUP);
    debug->AddWatch("reversing", &reversing, WATCH_GROUP);
    char name[32];
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i) {
        snprintf(name, sizeof(name), "wheel %d contact", i + 1);
        debug->AddWatch(name, &wheelContact[i], WATCH_GROUP);
    }
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i) {
        snprintf(name, sizeof(name), "wheel %d OnTrack", i + 1);
        debug->AddWatch(name, &wheelOnTrack[i], WATCH_GROUP);
    }
}

Vehicle::~Vehicle()
{
    Destroy();
    Debug::Instance()->RemoveWatches(this, sizeof(*this));
    if (chassisEntity)
        chassisEntity->RemoveReference();
}

void Vehicle::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Vehicle", name);
    serializer->BeginSection("Collision Box", "Unknown");
    serializer->Value("Center Of Mass: ", &centerOfMass);
    serializer->Value("Friction: ", &friction);
    serializer->Value("Restitution: ", &restitution);
    serializer->EndSection();
    for (int i = 0; i < BLUEPRINT_COUNT; ++i) {
        serializer->Hint("popup", "");
        serializer->Value(BLUEPRINT_NAMES[i], GetBlueprint(i));
    }
    serializer->EndSection();
    if (serializer->IsReading())
        changed = true;
}

VehicleBlueprint* Vehicle::GetBlueprint(int index)
{
    VehicleBlueprint* blueprints[BLUEPRINT_COUNT] = {
        &wheelsBP,         &chassisBP,          &steeringBP,
        &engineBP,         &transmissionBP,     &brakeBP,
        &suspensionBP,     &aerodynamicsBP,     &angularVelocityDamperBP,
        &raycastVehicleBP, &vehicleFrameworkBP, &driverInputBP,
    };
    return blueprints[index];
}

void Vehicle::SetChassis(RigidBody* body)
{
    phys::Body* entity = body ? body->GetEntity() : nullptr;
    // The new reference is taken before the old one is released, so setting the same body again
    // cannot drop its last reference in between.
    if (entity)
        entity->AddReference();
    if (chassisEntity)
        chassisEntity->RemoveReference();
    chassis = body;
    chassisEntity = entity;
}

phys::RaycastVehicle* Vehicle::GetKitVehicle() const
{
    return action ? action->GetVehicle() : nullptr;
}

phys::VehicleInput* Vehicle::GetDriverInput() const
{
    phys::RaycastVehicle* vehicle = GetKitVehicle();
    return vehicle ? &vehicle->GetInput() : nullptr;
}

void Vehicle::ApplyChassisSettings()
{
    chassis->SetCenterOfMass(centerOfMass);
    chassis->SetFriction(friction);
    chassis->SetRestitution(restitution);
}

void Vehicle::Build()
{
    if (!chassis) {
        DebugError("Vehicle::Build: no chassis\n");
        return;
    }
    Destroy();
    ApplyChassisSettings();
    phys::VehicleInfo info;
    // Each blueprint writes its own fields of info, so the order of these calls does not affect
    // the result.
    for (int i = 0; i < BLUEPRINT_COUNT; ++i)
        GetBlueprint(i)->Apply(info);
    phys::World* world = HavokEngine::Instance()->GetWorld();
    phys::RaycastVehicle* vehicle = phys::RaycastVehicle::Create(world, chassisEntity, info);

    chassis->SetPosition(BUILD_POSITION);
    chassis->SetRotation(QUATERNION_IDENTITY);
    // The chassis enters the world even when Create returned null; the car then has a body but no
    // action, and GetKitVehicle returns null.
    HavokEngine::Instance()->AddRigidBody(chassis);
    if (!vehicle)
        return;
    // With counter 0 and period 1 the first Apply raises the counter to 1, which is not below 1,
    // so the kit vehicle steps on every call.
    action = new VehicleAction(chassisEntity, vehicle, 0, 1);
    world->AddAction(action);
}

void Vehicle::Destroy()
{
    if (action) {
        if (phys::World* world = action->GetWorld())
            world->RemoveAction(action);
        action->RemoveReference();
        action = nullptr;
    }
    if (chassisEntity) {
        if (phys::World* world = chassisEntity->GetWorld())
            world->RemoveBody(chassisEntity);
    }
}

void Vehicle::Rebuild()
{
    if (!chassis)
        return;
    // The pose is read before Build, which moves the chassis to BUILD_POSITION.
    Vector3 position = chassis->GetPosition();
    Quaternion rotation = chassis->GetRotation();
    Destroy();
    Build();
    chassis->SetPosition(position);
    chassis->SetRotation(rotation);
    for (int i = 0; i < BLUEPRINT_COUNT; ++i)
        GetBlueprint(i)->SetChanged(false);
}

bool Vehicle::Update(float /*dt*/)
{
    bool blueprintChanged = false;
    for (int i = 0; i < BLUEPRINT_COUNT; ++i)
        blueprintChanged = blueprintChanged || GetBlueprint(i)->IsChanged();
    if (changed || blueprintChanged) {
        Rebuild();
        // Rebuild clears the blueprints' flags but not this one; while it stays set, each Update
        // rebuilds the car again.
        changed = true;
    }
    if (chassis) {
        chassis->Activate();
        RefreshWatches();
    }
    return true;
}

void Vehicle::RefreshWatches()
{
    skidEnergy = 0.0f;
    // Without a kit vehicle the engine, gear and wheel watches keep their last values, while skid
    // energy reads 0 and the speed still follows the chassis.
    if (phys::RaycastVehicle* vehicle = GetKitVehicle()) {
        for (int i = 0; i < VEHICLE_WHEEL_COUNT && i < vehicle->GetWheelCount(); ++i) {
            wheelContact[i] = vehicle->IsWheelInContact(i);
            wheelOnTrack[i] = wheelContact[i];
            skidEnergy += vehicle->GetWheelSkidEnergy(i);
        }
        rpm = vehicle->GetEngineRpm();
        // The kit's gear 0 is shown as 1.
        gear = vehicle->GetGear() + 1;
        reversing = vehicle->IsReversing();
    }
    speedKmh = chassis->GetLinearVelocity().Length() * MS_TO_KMH;
}
