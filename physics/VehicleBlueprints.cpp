/*
 * Moves the car's settings between a listing and the vehicle kit. Each Serialize lists a
 * component's values, brings per-axle values into agreement where it has them, and marks the
 * blueprint changed when the serializer was reading. Vehicle sees that mark on its next Update and
 * rebuilds, and Vehicle::Build then calls each Apply on one shared VehicleInfo. The Apply methods
 * write separate fields of it and keep no state, so they can run in any order. Apart from the
 * chassis' coordinate system, values are passed on without a range check.
 */
#include "physics/VehicleBlueprints.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "physics/KitVector.h"
#include "platform/phys/RaycastVehicle.h"

// The defaults are constructed on the first call and shared afterwards. Being local to the
// function, they exist in time for the member initialisers of the blueprints, even for a blueprint
// constructed during static initialisation.
const phys::VehicleInfo& KitVehicleDefaults()
{
    static const phys::VehicleInfo defaults;
    return defaults;
}

namespace
{

// Gives the right wheel of each axle the left wheel's value: {0.4, 0.3, 0.5, 0.2} becomes {0.4,
// 0.4, 0.5, 0.5}. The array reference makes the compiler reject arrays of another length, but
// gearRatios also has four entries and would be accepted, although its values do not belong to
// wheels.
template <typename T> void CopyAxles(T (&values)[VEHICLE_WHEEL_COUNT])
{
    values[1] = values[0];
    values[3] = values[2];
}

// Each member is an axis index, 0 for x, 1 for y and 2 for z. The three of one arrangement must
// differ, or two chassis directions would share an axis.
struct AxisArrangement {
    int right;
    int up;
    int forward;
};

// By up axis, then forward axis, each arrangement followed by its mirror image. The kit's axes carry no sign,
// so a mirror image uses the same axes.
constexpr AxisArrangement AXIS_ARRANGEMENTS[] = {
    {2, 0, 1}, {2, 0, 1}, {1, 0, 2}, {1, 0, 2}, {2, 1, 0}, {2, 1, 0},
    {0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {0, 2, 1}, {0, 2, 1},
};
// Taken from the table, so the range check in ChassisBP::Apply follows when rows are added.
constexpr int AXIS_ARRANGEMENT_COUNT = int(sizeof(AXIS_ARRANGEMENTS) / sizeof(AXIS_ARRANGEMENTS[0]));
// Row 6 is {0, 1, 2}. It matches the initial value of ChassisBP::coordinateSystem and the default
// suspension, whose direction points down -y and whose front hardpoints lie at +z.
constexpr int DEFAULT_COORDINATE_SYSTEM = 6;

} // namespace

// Sets the flag but never clears it: a later listing that only writes leaves a pending change
// pending, until Vehicle::Rebuild has used the values.
void VehicleBlueprint::MarkChangedWhenReading(Serializer* serializer)
{
    if (serializer->IsReading())
        changed = true;
}

void WheelsBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wheels", name);
    SerializeAxle(serializer, "Front Wheels", 0);
    SerializeAxle(serializer, "Rear Wheels", 2);
    serializer->EndSection();
    // The copies run for writing as well as reading, so a value that code has set for wheel 1 or 3
    // alone is lost at the next listing. They must follow both SerializeAxle calls, which fill
    // wheels 0 and 2.
    CopyAxles(radius);
    CopyAxles(width);
    CopyAxles(friction);
    CopyAxles(viscosityFriction);
    CopyAxles(mass);
    MarkChangedWhenReading(serializer);
}

// Lists a single wheel on behalf of its axle, so wheel has to be 0 or 2; a value read into 1 or 3
// would be overwritten by CopyAxles. Both axles use the same value names, and the section title
// tells them apart.
void WheelsBP::SerializeAxle(Serializer* serializer, const char* title, int wheel)
{
    serializer->BeginSection(title, "");
    serializer->Value("radius", &radius[wheel]);
    serializer->Value("width", &width[wheel]);
    serializer->Value("friction", &friction[wheel]);
    serializer->Value("viscosity friction", &viscosityFriction[wheel]);
    serializer->Value("mass", &mass[wheel]);
    serializer->EndSection();
}

void WheelsBP::Apply(phys::VehicleInfo& info) const
{
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i) {
        phys::VehicleWheelInfo& wheel = info.wheels[i];
        wheel.radius = radius[i];
        wheel.width = width[i];
        wheel.friction = friction[i];
        wheel.viscosityFriction = viscosityFriction[i];
        wheel.mass = mass[i];
    }
}

void ChassisBP::Serialize(Serializer* serializer, const char* name)
{
    // The listing works on an int while the field is an int8_t, so the value goes through a local
    // and is stored back after the section.
    int system = coordinateSystem;
    serializer->BeginSection("Chassis", name);
    serializer->Value("mass", &mass);
    serializer->Value("coordinate system", &system);
    serializer->EndSection();
    // The cast keeps the low 8 bits: a listed 300 is stored as 44, which Apply then finds out of
    // range.
    coordinateSystem = int8_t(system);
    MarkChangedWhenReading(serializer);
}

void ChassisBP::Apply(phys::VehicleInfo& info) const
{
    int system = coordinateSystem;
    // The range is checked here rather than on reading, so a value assigned directly by code is
    // covered too. Only the local is replaced: the field keeps the bad number, and the warning
    // returns with each build.
    if (system < 0 || system >= AXIS_ARRANGEMENT_COUNT) {
        DebugWarning("Chassis: coordinate system %d is not one of 0 to %d, using %d\n", system,
                     AXIS_ARRANGEMENT_COUNT - 1, DEFAULT_COORDINATE_SYSTEM);
        system = DEFAULT_COORDINATE_SYSTEM;
    }
    info.chassisMass = mass;
    info.rightAxis = AXIS_ARRANGEMENTS[system].right;
    info.upAxis = AXIS_ARRANGEMENTS[system].up;
    info.forwardAxis = AXIS_ARRANGEMENTS[system].forward;
}

void SteeringBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Steering", name);
    serializer->Value("max steering angle", &maxSteeringAngle);
    serializer->Value("max spd. full steering angle", &maxSpeedFullSteeringAngle);
    // The flags are listed for wheels 0 and 2; CopyAxles gives them to the other side, so the two
    // wheels of an axle steer together or not at all.
    serializer->Value("front wheels do steer", &steers[0]);
    serializer->Value("rear wheels do steer", &steers[2]);
    serializer->EndSection();
    CopyAxles(steers);
    MarkChangedWhenReading(serializer);
}

void SteeringBP::Apply(phys::VehicleInfo& info) const
{
    info.maxSteeringAngle = maxSteeringAngle;
    info.maxSpeedFullSteeringAngle = maxSpeedFullSteeringAngle;
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i)
        info.wheels[i].steers = steers[i];
}

void EngineBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Engine", name);
    serializer->Value("min RPM", &minRpm);
    serializer->Value("opt RPM", &optRpm);
    serializer->Value("max RPM", &maxRpm);
    serializer->Value("torque", &torque);
    serializer->Value("torque fact at min RPM", &torqueFactorAtMinRpm);
    serializer->Value("torque fact at max RPM", &torqueFactorAtMaxRpm);
    serializer->Value("resistance fact at min RPM", &resistanceFactorAtMinRpm);
    serializer->Value("resistance fact at opt RPM", &resistanceFactorAtOptRpm);
    serializer->Value("resistance fact at max RPM", &resistanceFactorAtMaxRpm);
    serializer->Value("clutch slip RPM", &clutchSlipRpm);
    serializer->EndSection();
    MarkChangedWhenReading(serializer);
}

// The three engine speeds and their factors are copied as they stand; nothing here checks that
// min, opt and max are in ascending order.
void EngineBP::Apply(phys::VehicleInfo& info) const
{
    info.minRpm = minRpm;
    info.optRpm = optRpm;
    info.maxRpm = maxRpm;
    info.torque = torque;
    info.torqueFactorAtMinRpm = torqueFactorAtMinRpm;
    info.torqueFactorAtMaxRpm = torqueFactorAtMaxRpm;
    info.resistanceFactorAtMinRpm = resistanceFactorAtMinRpm;
    info.resistanceFactorAtOptRpm = resistanceFactorAtOptRpm;
    info.resistanceFactorAtMaxRpm = resistanceFactorAtMaxRpm;
    info.clutchSlipRpm = clutchSlipRpm;
}

void TransmissionBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Transmission", name);
    serializer->Value("downshift RPM", &downshiftRpm);
    serializer->Value("reverse gear ratio", &reverseGearRatio);
    serializer->Value("upshift RPM", &upshiftRpm);
    serializer->Value("primary transmission ratio", &primaryTransmissionRatio);
    serializer->Value("clutch delay time", &clutchDelayTime);
    // The gears are listed from 1 but stored from 0, so "transmission gear 1" is gearRatios[0].
    // The entries are written out one by one, and a larger VEHICLE_GEAR_COUNT needs further lines
    // here.
    serializer->Value("transmission gear 1", &gearRatios[0]);
    serializer->Value("transmission gear 2", &gearRatios[1]);
    serializer->Value("transmission gear 3", &gearRatios[2]);
    serializer->Value("transmission gear 4", &gearRatios[3]);
    // The listed number is the share of one wheel, not of the axle. As it is copied to the other
    // side, front and rear must add up to 0.5 for the four to sum to 1: the defaults 0.2 and 0.3
    // give 0.2 + 0.2 + 0.3 + 0.3. Nothing here normalises them.
    serializer->Value("front wheels torque ratio", &torqueRatio[0]);
    serializer->Value("rear wheels torque ratio", &torqueRatio[2]);
    serializer->EndSection();
    CopyAxles(torqueRatio);
    MarkChangedWhenReading(serializer);
}

void TransmissionBP::Apply(phys::VehicleInfo& info) const
{
    info.downshiftRpm = downshiftRpm;
    info.reverseGearRatio = reverseGearRatio;
    info.upshiftRpm = upshiftRpm;
    info.primaryTransmissionRatio = primaryTransmissionRatio;
    info.clutchDelayTime = clutchDelayTime;
    // assign replaces whatever gears the description already had, so the kit receives exactly
    // VEHICLE_GEAR_COUNT ratios.
    info.gearRatios.assign(gearRatios, gearRatios + VEHICLE_GEAR_COUNT);
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i)
        info.wheels[i].torqueRatio = torqueRatio[i];
}

void BrakeBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Brakes", name);
    SerializeAxle(serializer, "Front Wheels", 0);
    SerializeAxle(serializer, "Rear Wheels", 2);
    // One value for the whole car, which is why it stands outside the axle sections and is not
    // copied between wheels.
    serializer->Value("min time to block", &minTimeToBlock);
    serializer->EndSection();
    CopyAxles(maxBrakingTorque);
    CopyAxles(handbrake);
    CopyAxles(minPedalToBlock);
    MarkChangedWhenReading(serializer);
}

// As with the wheels, wheel must be 0 or 2, the one whose values the other side takes.
void BrakeBP::SerializeAxle(Serializer* serializer, const char* title, int wheel)
{
    serializer->BeginSection(title, "");
    serializer->Value("max braking torque", &maxBrakingTorque[wheel]);
    serializer->Value("are connected to handbrake", &handbrake[wheel]);
    serializer->Value("min pedal input to block", &minPedalToBlock[wheel]);
    serializer->EndSection();
}

void BrakeBP::Apply(phys::VehicleInfo& info) const
{
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i) {
        info.wheels[i].maxBrakingTorque = maxBrakingTorque[i];
        info.wheels[i].handbrake = handbrake[i];
        info.wheels[i].minPedalToBlock = minPedalToBlock[i];
    }
    info.minTimeToBlock = minTimeToBlock;
}

void SuspensionBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Suspension", name);
    SerializeAxle(serializer, "Front Wheels", 0);
    SerializeAxle(serializer, "Rear Wheels", 2);
    serializer->BeginSection("Hardpoints", "");
    // Only wheel 0's direction is listed, and the loop below hands it on. The hardpoints are
    // listed for each wheel because left and right differ: by default they lie at x -1.1 and 1.1,
    // and copying across an axle would put both on one side.
    serializer->Value("direction", &direction[0]);
    serializer->Value("hardpoint front left", &hardpoint[0]);
    serializer->Value("hardpoint front right", &hardpoint[1]);
    serializer->Value("hardpoint rear left", &hardpoint[2]);
    serializer->Value("hardpoint rear right", &hardpoint[3]);
    serializer->EndSection();
    serializer->EndSection();
    CopyAxles(length);
    CopyAxles(strength);
    CopyAxles(dampingCompression);
    CopyAxles(dampingRelaxation);
    // The first pass assigns direction[0] to itself, which changes nothing; the other three wheels
    // then take its value.
    for (HavokVector4& wheelDirection : direction)
        wheelDirection = direction[0];
    MarkChangedWhenReading(serializer);
}

void SuspensionBP::SerializeAxle(Serializer* serializer, const char* title, int wheel)
{
    serializer->BeginSection(title, "");
    serializer->Value("length", &length[wheel]);
    serializer->Value("strength", &strength[wheel]);
    serializer->Value("damping compression", &dampingCompression[wheel]);
    serializer->Value("damping relaxation", &dampingRelaxation[wheel]);
    serializer->EndSection();
}

void SuspensionBP::Apply(phys::VehicleInfo& info) const
{
    for (int i = 0; i < VEHICLE_WHEEL_COUNT; ++i) {
        phys::VehicleWheelInfo& wheel = info.wheels[i];
        wheel.suspensionLength = length[i];
        wheel.suspensionStrength = strength[i];
        wheel.dampingCompression = dampingCompression[i];
        wheel.dampingRelaxation = dampingRelaxation[i];
        // Direction and hardpoint are the engine's vector type and need converting for the kit;
        // the plain numbers above do not.
        wheel.direction = ToKit(direction[i]);
        wheel.hardpoint = ToKit(hardpoint[i]);
    }
}

void AerodynamicsBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Aerodynamics", name);
    serializer->Value("air density", &airDensity);
    serializer->Value("frontal area", &frontalArea);
    serializer->Value("drag coefficient", &dragCoefficient);
    serializer->Value("lift coefficient", &liftCoefficient);
    serializer->Value("extra gravity", &extraGravity);
    serializer->EndSection();
    MarkChangedWhenReading(serializer);
}

void AerodynamicsBP::Apply(phys::VehicleInfo& info) const
{
    info.airDensity = airDensity;
    info.frontalArea = frontalArea;
    info.dragCoefficient = dragCoefficient;
    info.liftCoefficient = liftCoefficient;
    // A vector rather than a factor: the default {0, -5, 0} points down only while y is the up
    // axis, and it does not follow a change of the coordinate system.
    info.extraGravity = ToKit(extraGravity);
}

void AngularVelocityDamperBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Angular Velocity Damper", name);
    serializer->Value("normal spin damping", &normalSpinDamping);
    serializer->Value("collision spin damping", &collisionSpinDamping);
    serializer->Value("collision threshold", &collisionThreshold);
    serializer->EndSection();
    MarkChangedWhenReading(serializer);
}

void AngularVelocityDamperBP::Apply(phys::VehicleInfo& info) const
{
    info.normalSpinDamping = normalSpinDamping;
    info.collisionSpinDamping = collisionSpinDamping;
    info.collisionThreshold = collisionThreshold;
}

void RaycastVehicleBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Raycast Vehicle", name);
    serializer->Value("friction equalizer", &frictionEqualizer);
    serializer->Value("torque roll factor", &torqueRollFactor);
    serializer->Value("torque pitch factor", &torquePitchFactor);
    serializer->Value("torque yaw factor", &torqueYawFactor);
    serializer->Value("extra torque factor", &extraTorqueFactor);
    serializer->Value("chassis unit inertia yaw", &chassisUnitInertiaYaw);
    serializer->Value("chassis unit inertia roll", &chassisUnitInertiaRoll);
    serializer->Value("chassis unit inertia pitch", &chassisUnitInertiaPitch);
    serializer->EndSection();
    MarkChangedWhenReading(serializer);
}

// Five of the eight listed values reach the kit. A change to one of the other three still marks
// the blueprint and rebuilds the car, with the same description as before.
void RaycastVehicleBP::Apply(phys::VehicleInfo& info) const
{
    info.frictionEqualizer = frictionEqualizer;
    info.torqueRollFactor = torqueRollFactor;
    info.unitInertiaYaw = chassisUnitInertiaYaw;
    info.unitInertiaRoll = chassisUnitInertiaRoll;
    info.unitInertiaPitch = chassisUnitInertiaPitch;
}

void VehicleFrameworkBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wheels", name);
    serializer->Value("num skid points", &numSkidPoints);
    serializer->Value("min skidmark energy", &minSkidmarkEnergy);
    serializer->Value("max skidmark energy", &maxSkidmarkEnergy);
    serializer->EndSection();
    // Apply is empty for this blueprint, yet reading it still raises the flag, so the car is
    // rebuilt like after any other reading.
    MarkChangedWhenReading(serializer);
}

void DriverInputBP::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Wheels", name);
    serializer->Value("slope change point x", &slopeChangePointX);
    serializer->Value("initial slope", &initialSlope);
    serializer->Value("dead zone", &deadZone);
    serializer->Value("auto reverse", &autoReverse);
    serializer->EndSection();
    MarkChangedWhenReading(serializer);
}

// These values reach the kit only through a build, so a change made directly in code has no effect
// until the car is rebuilt.
void DriverInputBP::Apply(phys::VehicleInfo& info) const
{
    info.slopeChangePointX = slopeChangePointX;
    info.initialSlope = initialSlope;
    info.deadZone = deadZone;
    info.autoReverse = autoReverse;
}
