#pragma once

#include "platform/phys/Math.h"

#include <vector>

namespace phys
{

class Body;
class World;

struct VehicleWheelInfo {
    Vector4 hardpoint;                          // where the suspension starts, chassis body space
    Vector4 direction{0.0f, -1.0f, 0.0f, 0.0f}; // suspension direction, chassis body space
    float radius = 0.4f;
    float width = 0.2f; // kept, not simulated
    float friction = 1.25f;
    float viscosityFriction = 0.05f; // rolling resistance, per unit of speed and of the wheel's share of mass
    float mass = 10.0f;              // kept, not simulated
    float suspensionLength = 0.35f;
    float suspensionStrength = 50.0f; // per unit of chassis mass
    float dampingCompression = 3.0f;  // per unit of chassis mass
    float dampingRelaxation = 3.0f;   // per unit of chassis mass
    bool steers = false;
    float maxBrakingTorque = 1500.0f;
    bool handbrake = false;
    float minPedalToBlock = 0.9f;
    float torqueRatio = 0.25f; // the wheel's share of the engine torque
};

// A car whose wheels find the ground by casting rays, with engine, automatic transmission, brakes, steering,
// suspension, aerodynamics and an angular velocity damper.
struct VehicleInfo {
    VehicleInfo();

    int rightAxis = 0; // chassis body axes, 0 x, 1 y, 2 z
    int upAxis = 1;
    int forwardAxis = 2;
    float chassisMass = 750.0f;
    float unitInertiaYaw = 1.0f; // chassis inertia per unit of mass about the up, forward and right axes
    float unitInertiaRoll = 0.4f;
    float unitInertiaPitch = 1.0f;

    float minRpm = 1000.0f;
    float optRpm = 5500.0f;
    float maxRpm = 7500.0f;
    float torque = 500.0f;
    float torqueFactorAtMinRpm = 0.8f;
    float torqueFactorAtMaxRpm = 0.8f;
    float resistanceFactorAtMinRpm = 0.05f;
    float resistanceFactorAtOptRpm = 0.1f;
    float resistanceFactorAtMaxRpm = 0.3f;
    float clutchSlipRpm = 2000.0f;

    std::vector<float> gearRatios{2.0f, 1.5f, 1.0f, 0.75f};
    float reverseGearRatio = 1.0f;
    float primaryTransmissionRatio = 5.5f;
    float downshiftRpm = 3500.0f;
    float upshiftRpm = 7250.0f;
    float clutchDelayTime = 0.0f; // seconds without drive after a shift

    float maxSteeringAngle = 0.314f;
    float maxSpeedFullSteeringAngle = 58.0f; // km/h; above it the angle falls off with speed
    float minTimeToBlock = 1000.0f;          // seconds of full pedal before a wheel blocks

    float airDensity = 1.3f;
    float frontalArea = 1.0f;
    float dragCoefficient = 0.7f;
    float liftCoefficient = -0.3f;
    Vector4 extraGravity{0.0f, -5.0f, 0.0f, 0.0f};

    float normalSpinDamping = 1.0f;
    float collisionSpinDamping = 0.0f;
    float collisionThreshold = 4.0f; // spin above this counts as a collision spin

    float torqueRollFactor = 0.25f;
    float frictionEqualizer = 0.5f; // kept, not simulated

    float slopeChangePointX = 0.7f; // steering input curve
    float initialSlope = 0.5f;
    float deadZone = 0.0f;
    bool autoReverse = true; // braking at a standstill drives backwards

    std::vector<VehicleWheelInfo> wheels; // four wheels: front left, front right, rear left, rear right
};

struct VehicleInput {
    float steering = 0.0f; // -1 left to +1 right
    float pedal = 0.0f;    // brake minus accelerate: -1 full throttle, +1 full brake
    bool handbrake = false;
    bool reverse = false; // drive backwards while set
};

// The vehicle does not step by itself: its owner calls Step once per sub-step, from an action in the world.
class RaycastVehicle
{
public:
    struct Native;

    // Null (with a report) without a world, a dynamic chassis or wheels. The chassis may join the world later.
    // Sets the chassis' mass and inertia from the info and keeps it awake; holds a reference on the chassis and
    // on the world, whose bodies the wheel rays see.
    static RaycastVehicle* Create(World* world, Body* chassis, const VehicleInfo& info);
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;
    ~RaycastVehicle();

    VehicleInput& GetInput() { return input; }
    const VehicleInfo& GetInfo() const { return info; }
    Body* GetChassis() const { return chassis; }

    void Step(float stepLength);

    int GetWheelCount() const { return int(info.wheels.size()); }
    bool IsWheelInContact(int wheel) const;
    float GetWheelSkidEnergy(int wheel) const;
    float GetSteering() const { return steering; } // input after dead zone and curve, -1 to 1

    float GetSpeedKmh() const;
    float GetForwardSpeed() const; // units per second along the chassis' forward axis
    float GetEngineRpm() const { return engineRpm; }
    int GetGear() const { return gear; } // 0 the lowest forward gear
    bool IsReversing() const { return reversing; }

private:
    RaycastVehicle(World* world, Body* chassis, const VehicleInfo& info);

    float SteeringCurve(float raw) const;
    void UpdateTransmission(float throttle, float wheelRadius);
    float TorqueFactor() const;
    float ResistanceFactor() const;
    void ApplyAerodynamics(float stepLength);
    void DampSpin(float stepLength);

    VehicleInfo info;
    VehicleInput input;
    World* world;
    Body* chassis;
    Native* native;
    float steering = 0.0f;
    float engineRpm = 0.0f;
    int gear = 0;
    bool reversing = false;
    float shiftTimer = 0.0f;
    std::vector<float> blockTimers;
};

} // namespace phys
