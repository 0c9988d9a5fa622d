#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"
#include "physics/VehicleBlueprints.h"

class RigidBody;
class VehicleAction;

namespace phys
{
class Body;
class RaycastVehicle;
struct VehicleInput;
} // namespace phys

// A drivable car on a chassis body: its twelve blueprints build the kit's ray-cast vehicle, which a
// VehicleAction steps inside the physics step. A listing that reads new settings rebuilds the car, in place, on
// the next Update. Speed, engine speed, gear and wheel contact are published as the watches of group "Car".
class Vehicle : public Object
{
public:
    // Registers the watches; they are removed again by the destructor.
    Vehicle();
    // Takes the car out of the world; the chassis stays with its owner.
    ~Vehicle() override;
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Vehicle"; }

    // The chassis stays its owner's. The vehicle keeps a reference on its kit body, so that taking the car out
    // of the world is safe whichever of the two the owner deletes first.
    void SetChassis(RigidBody* body);
    RigidBody* GetChassis() const { return chassis; }

    // Builds the car at (115.6, 0.9, -89.33) with the identity rotation and puts it into the world; the owner
    // moves it afterwards. Needs a chassis.
    void Build();
    void Destroy();
    // Destroy and Build, keeping the chassis' pose; every blueprint is marked unchanged.
    void Rebuild();
    // Rebuilds when a listing read new values, then keeps the chassis awake and refreshes the watches; always
    // true. After a rebuild the changed flag stays set as its mark: the owner clears it after every update.
    bool Update(float dt);

    bool IsChanged() const { return changed; }
    void SetChanged(bool value) { changed = value; }

    // Null while the car is not built.
    phys::RaycastVehicle* GetKitVehicle() const;
    phys::VehicleInput* GetDriverInput() const;
    // The "Velocity KMH" watch: the chassis' speed at the last update.
    float GetSpeedKmh() const { return speedKmh; }

    WheelsBP wheelsBP;
    ChassisBP chassisBP;
    SteeringBP steeringBP;
    EngineBP engineBP;
    TransmissionBP transmissionBP;
    BrakeBP brakeBP;
    SuspensionBP suspensionBP;
    AerodynamicsBP aerodynamicsBP;
    AngularVelocityDamperBP angularVelocityDamperBP;
    RaycastVehicleBP raycastVehicleBP;
    VehicleFrameworkBP vehicleFrameworkBP;
    DriverInputBP driverInputBP;

private:
    static constexpr int BLUEPRINT_COUNT = 12;

    void ApplyChassisSettings();
    void RefreshWatches();
    // In the order of the listing.
    VehicleBlueprint* GetBlueprint(int index);

    RigidBody* chassis = nullptr;
    phys::Body* chassisEntity = nullptr; // one reference held
    VehicleAction* action = nullptr;     // one reference held; the world holds another while the car is in it
    bool changed = false;
    Vector3 centerOfMass;
    float friction = 0.5f;
    float restitution = 0.5f;

    float speedKmh = 0.0f;
    float rpm = 0.0f;
    int gear = 0;
    float skidEnergy = 0.0f;
    bool wheelContact[VEHICLE_WHEEL_COUNT] = {};
    bool wheelOnTrack[VEHICLE_WHEEL_COUNT] = {};
    bool reversing = false;
};
