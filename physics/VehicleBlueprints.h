#pragma once

#include "engine/HavokVector4.h"
#include "engine/Object.h"
#include "platform/phys/RaycastVehicle.h"

#include <cstdint>

// Per-wheel values are kept for wheels 0 front left, 1 front right, 2 rear left, 3 rear right. Settings list
// one value per axle, the front value being wheel 0's and the rear value wheel 2's; after every listing wheel 1
// takes wheel 0's value and wheel 3 wheel 2's, so the two wheels of an axle always agree.
constexpr int VEHICLE_WHEEL_COUNT = 4;
constexpr int VEHICLE_GEAR_COUNT = 4;

// The vehicle kit's own description of a car, whose values the blueprints start from.
const phys::VehicleInfo& KitVehicleDefaults();

// The settings of one component of a car. A listing that reads values marks the blueprint changed, whether or
// not a value differs, so that the car is rebuilt from all its blueprints.
class VehicleBlueprint : public Object
{
public:
    bool IsChanged() const { return changed; }
    void SetChanged(bool value) { changed = value; }

    // Writes this component's values into the vehicle kit's description of the car.
    virtual void Apply(phys::VehicleInfo& info) const = 0;

protected:
    void MarkChangedWhenReading(Serializer* serializer);

private:
    bool changed = false;
};

class WheelsBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "WheelsBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float radius[VEHICLE_WHEEL_COUNT] = {0.4f, 0.4f, 0.4f, 0.4f};
    float width[VEHICLE_WHEEL_COUNT] = {0.2f, 0.2f, 0.2f, 0.2f};
    float friction[VEHICLE_WHEEL_COUNT] = {1.25f, 1.25f, 1.25f, 1.25f};
    float viscosityFriction[VEHICLE_WHEEL_COUNT] = {0.05f, 0.05f, 0.05f, 0.05f};
    float mass[VEHICLE_WHEEL_COUNT] = {10.0f, 10.0f, 10.0f, 10.0f};
    int axle[VEHICLE_WHEEL_COUNT] = {0, 0, 1, 1};

private:
    void SerializeAxle(Serializer* serializer, const char* title, int wheel);
};

class ChassisBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "ChassisBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float mass = KitVehicleDefaults().chassisMass;
    // One of twelve arrangements of the chassis' right, up and forward axes; 6 is x right, y up, z forward.
    int8_t coordinateSystem = 6;
};

class SteeringBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "SteeringBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float maxSteeringAngle = KitVehicleDefaults().maxSteeringAngle;
    float maxSpeedFullSteeringAngle = KitVehicleDefaults().maxSpeedFullSteeringAngle;
    bool steers[VEHICLE_WHEEL_COUNT] = {true, true, false, false};
};

class EngineBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "EngineBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float minRpm = KitVehicleDefaults().minRpm;
    float optRpm = KitVehicleDefaults().optRpm;
    float maxRpm = KitVehicleDefaults().maxRpm;
    float torque = KitVehicleDefaults().torque;
    float torqueFactorAtMinRpm = KitVehicleDefaults().torqueFactorAtMinRpm;
    float torqueFactorAtMaxRpm = KitVehicleDefaults().torqueFactorAtMaxRpm;
    float resistanceFactorAtMinRpm = KitVehicleDefaults().resistanceFactorAtMinRpm;
    float resistanceFactorAtOptRpm = KitVehicleDefaults().resistanceFactorAtOptRpm;
    float resistanceFactorAtMaxRpm = KitVehicleDefaults().resistanceFactorAtMaxRpm;
    float clutchSlipRpm = KitVehicleDefaults().clutchSlipRpm;
};

class TransmissionBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "TransmissionBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float downshiftRpm = KitVehicleDefaults().downshiftRpm;
    float reverseGearRatio = KitVehicleDefaults().reverseGearRatio;
    float upshiftRpm = KitVehicleDefaults().upshiftRpm;
    float primaryTransmissionRatio = KitVehicleDefaults().primaryTransmissionRatio;
    float clutchDelayTime = KitVehicleDefaults().clutchDelayTime;
    float gearRatios[VEHICLE_GEAR_COUNT] = {2.0f, 1.5f, 1.0f, 0.75f};
    // Each wheel's share of the engine torque; the four sum to 1.
    float torqueRatio[VEHICLE_WHEEL_COUNT] = {0.2f, 0.2f, 0.3f, 0.3f};
};

class BrakeBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "BrakeBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float maxBrakingTorque[VEHICLE_WHEEL_COUNT] = {1500.0f, 1500.0f, 1500.0f, 1500.0f};
    bool handbrake[VEHICLE_WHEEL_COUNT] = {false, false, true, true};
    float minPedalToBlock[VEHICLE_WHEEL_COUNT] = {0.9f, 0.9f, 0.9f, 0.9f};
    float minTimeToBlock = KitVehicleDefaults().minTimeToBlock;

private:
    void SerializeAxle(Serializer* serializer, const char* title, int wheel);
};

class SuspensionBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "SuspensionBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float length[VEHICLE_WHEEL_COUNT] = {0.35f, 0.35f, 0.35f, 0.35f};
    float strength[VEHICLE_WHEEL_COUNT] = {50.0f, 50.0f, 50.0f, 50.0f};
    float dampingCompression[VEHICLE_WHEEL_COUNT] = {3.0f, 3.0f, 3.0f, 3.0f};
    float dampingRelaxation[VEHICLE_WHEEL_COUNT] = {3.0f, 3.0f, 3.0f, 3.0f};
    // Chassis frame; the direction is listed once, as wheel 0's, and given to all four wheels.
    HavokVector4 direction[VEHICLE_WHEEL_COUNT] = {
        {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}};
    HavokVector4 hardpoint[VEHICLE_WHEEL_COUNT] = {{-1.1f, -0.05f, 1.3f, 0.0f},
                                                   {1.1f, -0.05f, 1.3f, 0.0f},
                                                   {-1.1f, -0.05f, -1.3f, 0.0f},
                                                   {1.1f, -0.05f, -1.3f, 0.0f}};

private:
    void SerializeAxle(Serializer* serializer, const char* title, int wheel);
};

class AerodynamicsBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "AerodynamicsBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float airDensity = KitVehicleDefaults().airDensity;
    float frontalArea = KitVehicleDefaults().frontalArea;
    float dragCoefficient = KitVehicleDefaults().dragCoefficient;
    float liftCoefficient = KitVehicleDefaults().liftCoefficient;
    HavokVector4 extraGravity = {0.0f, -5.0f, 0.0f, 0.0f};
};

class AngularVelocityDamperBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "AngularVelocityDamperBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float normalSpinDamping = KitVehicleDefaults().normalSpinDamping;
    float collisionSpinDamping = KitVehicleDefaults().collisionSpinDamping;
    float collisionThreshold = KitVehicleDefaults().collisionThreshold;
};

// The pitch, yaw and extra torque factors have no counterpart in the vehicle kit: they are kept and listed.
class RaycastVehicleBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "RaycastVehicleBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float frictionEqualizer = KitVehicleDefaults().frictionEqualizer;
    float torqueRollFactor = KitVehicleDefaults().torqueRollFactor;
    float torquePitchFactor = 0.5f;
    float torqueYawFactor = 0.35f;
    float extraTorqueFactor = -0.5f;
    float chassisUnitInertiaYaw = KitVehicleDefaults().unitInertiaYaw;
    float chassisUnitInertiaRoll = KitVehicleDefaults().unitInertiaRoll;
    float chassisUnitInertiaPitch = KitVehicleDefaults().unitInertiaPitch;
};

// Skid marks are never drawn: these values are kept and listed only.
class VehicleFrameworkBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "VehicleFrameworkBP"; }
    void Apply(phys::VehicleInfo& /*info*/) const override {}

    int numSkidPoints = 200;
    float minSkidmarkEnergy = 100.0f;
    float maxSkidmarkEnergy = 400.0f;
};

class DriverInputBP : public VehicleBlueprint
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "DriverInputBP"; }
    void Apply(phys::VehicleInfo& info) const override;

    float slopeChangePointX = KitVehicleDefaults().slopeChangePointX;
    float initialSlope = KitVehicleDefaults().initialSlope;
    float deadZone = KitVehicleDefaults().deadZone;
    bool autoReverse = KitVehicleDefaults().autoReverse;
};
