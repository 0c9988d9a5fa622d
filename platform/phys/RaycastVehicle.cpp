/*
 * Drives a car on top of Bullet's ray-cast vehicle: the settings become a chassis mass and a set
 * of wheels, and the driver's input becomes steering, driving force and braking per wheel. In a
 * step the direction of travel is settled first, then gear and engine speed, because the torque
 * depends on both. Air forces and spin damping change the chassis velocity directly, and Bullet's
 * own update comes last to cast the wheel rays and apply suspension and friction. Direction, gear,
 * shift timer and block timers carry over between steps.
 */
#include "platform/phys/RaycastVehicle.h"

#include "platform/phys/Body.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"
#include "platform/phys/World.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

namespace phys
{

namespace
{

constexpr float RADIANS_PER_SECOND_TO_RPM = 60.0f / SIMD_2_PI;
constexpr float MAX_SUSPENSION_FORCE = 1e6f;
constexpr float SKID_ENERGY_SCALE = 0.1f; // skid energy per newton of wheel load at a full slide
constexpr float STANDSTILL_SPEED = 0.5f;  // units per second below which braking turns into reversing
constexpr float BLOCKED_FRICTION = 0.5f;  // share of a wheel's grip left when it blocks

// Wheel rays see bodies only, through the group filter with the chassis' value, never the chassis itself.
class FilteredRaycaster : public btVehicleRaycaster
{
public:
    FilteredRaycaster(const World& world, const Body& chassis) : world(world), chassis(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override
    {
        RayInput input;
        input.from = FromBullet(from);
        input.to = FromBullet(to);
        input.filterInfo = chassis.GetFilterInfo();
        input.ignore = &chassis;
        input.hitPhantoms = false;
        RayHit hit;
        if (!world.CastRay(input, hit))
            return nullptr;
        result.m_hitPointInWorld = ToBullet(hit.point);
        result.m_hitNormalInWorld = ToBullet(hit.normal);
        // Bullet turns the fraction back into a suspension length: with a 0.35 suspension and a
        // 0.4 wheel the ray is 0.75 long, so a hit at 0.8 leaves 0.6 - 0.4 = 0.2.
        result.m_distFraction = hit.fraction;
        // Bullet takes a non-null result to mean that the wheel touches the ground.
        return hit.collidable->GetNative().object;
    }

private:
    const World& world;
    const Body& chassis;
};

// Holds the end values outside the range instead of extrapolating; an empty or reversed range
// gives y1, which avoids a division by zero.
float Interpolate(float x, float x0, float y0, float x1, float y1)
{
    if (x1 <= x0)
        return y1;
    float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return y0 + t * (y1 - y0);
}

} // namespace

struct RaycastVehicle::Native {
    Native(const World& world, const Body& chassis) : raycaster(world, chassis) {}

    // Declared before the vehicle, which keeps a pointer to it, so that it is destroyed after the
    // vehicle.
    FilteredRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

VehicleInfo::VehicleInfo()
{
    const float side = 1.1f, height = -0.05f, axle = 1.3f;
    const Vector4 hardpoints[4] = {{-side, height, axle, 0.0f},
                                   {side, height, axle, 0.0f},
                                   {-side, height, -axle, 0.0f},
                                   {side, height, -axle, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        VehicleWheelInfo wheel;
        wheel.hardpoint = hardpoints[i];
        wheel.steers = i < 2;
        wheel.handbrake = i >= 2;
        // The four shares add up to the whole engine torque: 2 x 0.2 + 2 x 0.3 = 1.
        wheel.torqueRatio = i < 2 ? 0.2f : 0.3f;
        wheels.push_back(wheel);
    }
}

RaycastVehicle* RaycastVehicle::Create(World* world, Body* chassis, const VehicleInfo& info)
{
    const char* problem = nullptr;
    if (!world || !chassis)
        problem = "vehicle needs a world and a chassis";
    else if (!chassis->IsDynamic())
        problem = "vehicle chassis must be dynamic";
    else if (info.wheels.empty() || info.gearRatios.empty())
        problem = "vehicle without wheels or gears";
    if (problem) {
        RaiseReport("RaycastVehicle", problem, __FILE__, __LINE__);
        return nullptr;
    }
    return new RaycastVehicle(world, chassis, info);
}

RaycastVehicle::RaycastVehicle(World* world, Body* chassis, const VehicleInfo& info)
    : info(info), world(world), chassis(chassis), native(new Native(*world, *chassis)),
      blockTimers(info.wheels.size(), 0.0f)
{
    world->AddReference();
    chassis->AddReference();
    Matrix3 inertia;
    inertia.m[info.upAxis][info.upAxis] = info.unitInertiaYaw * info.chassisMass;
    inertia.m[info.forwardAxis][info.forwardAxis] = info.unitInertiaRoll * info.chassisMass;
    inertia.m[info.rightAxis][info.rightAxis] = info.unitInertiaPitch * info.chassisMass;
    chassis->SetMassProperties(info.chassisMass, inertia);

    btRigidBody* body = GetRigidBody(*chassis);
    // A sleeping chassis would not answer the throttle, so Bullet must not put it to sleep.
    body->forceActivationState(DISABLE_DEACTIVATION);
    btRaycastVehicle::btVehicleTuning tuning;
    native->vehicle = std::make_unique<btRaycastVehicle>(tuning, body, &native->raycaster);
    native->vehicle->setCoordinateSystem(info.rightAxis, info.upAxis, info.forwardAxis);
    btVector3 forward(0, 0, 0);
    forward[info.forwardAxis] = 1.0f;
    // Bullet puts a body's origin at its centre of mass, so the hardpoints, given in body space,
    // are shifted by it.
    btVector3 centre = ToBullet(chassis->GetCenterOfMass());
    for (const VehicleWheelInfo& wheel : info.wheels) {
        btVector3 direction = ToBullet(wheel.direction).normalized();
        btVector3 axle = direction.cross(forward);
        btWheelInfo& added = native->vehicle->addWheel(ToBullet(wheel.hardpoint) - centre, direction, axle,
                                                       wheel.suspensionLength, wheel.radius, tuning, wheel.steers);
        added.m_suspensionStiffness = wheel.suspensionStrength;
        added.m_wheelsDampingCompression = wheel.dampingCompression;
        added.m_wheelsDampingRelaxation = wheel.dampingRelaxation;
        added.m_frictionSlip = wheel.friction;
        added.m_rollInfluence = info.torqueRollFactor;
        // High enough not to cut the springs short: with the default values full compression gives
        // 50 x 750 x 0.35 = 13125.
        added.m_maxSuspensionForce = MAX_SUSPENSION_FORCE;
        // Bullet wants centimetres here; the travel equals the whole suspension length.
        added.m_maxSuspensionTravelCm = wheel.suspensionLength * 100.0f;
    }
    // Puts the suspension at its rest length first, since the wheel transforms are computed from
    // it.
    native->vehicle->resetSuspension();
    for (int i = 0; i < native->vehicle->getNumWheels(); ++i)
        native->vehicle->updateWheelTransform(i, false);
}

RaycastVehicle::~RaycastVehicle()
{
    // The Bullet vehicle points at the chassis' body and the raycaster at the world, so both go
    // before the references that may be the last ones.
    delete native;
    chassis->RemoveReference();
    world->RemoveReference();
}

void RaycastVehicle::Step(float stepLength)
{
    if (stepLength <= 0.0f)
        return;
    btRaycastVehicle& vehicle = *native->vehicle;
    steering = SteeringCurve(input.steering);
    float accelerate = std::max(0.0f, -input.pedal);
    float brake = std::max(0.0f, input.pedal);
    float forwardSpeed = GetForwardSpeed();
    // The direction is a latch: clearing the reverse input does not end reversing, only
    // accelerating does, and only once the car rolls back slower than 0.5. Until then the two
    // pedals swap roles, so at -5 the accelerator brakes the car, and near standstill it starts to
    // drive forward.
    if (input.reverse)
        reversing = true;
    else if (info.autoReverse && !reversing && brake > 0.0f && forwardSpeed < STANDSTILL_SPEED)
        reversing = true;
    else if (reversing && accelerate > 0.0f && forwardSpeed > -STANDSTILL_SPEED)
        reversing = false;
    float throttle = reversing ? brake : accelerate;
    float brakePedal = reversing ? accelerate : brake;

    float speedKmh = GetSpeedKmh();
    // The angle shrinks in inverse proportion to speed: at 116 km/h with the default 58 half of it
    // is left.
    float falloff = speedKmh > info.maxSpeedFullSteeringAngle ? info.maxSpeedFullSteeringAngle / speedKmh : 1.0f;
    float meanRadius = 0.0f;
    for (const VehicleWheelInfo& wheel : info.wheels)
        meanRadius += wheel.radius / float(info.wheels.size());
    UpdateTransmission(throttle, meanRadius);
    // Counts down in the same step that shifts, so a delay no longer than one step cuts no drive.
    shiftTimer = std::max(0.0f, shiftTimer - stepLength);
    // Read again after the transmission update, which may have changed the gear.
    float ratio = (reversing ? info.reverseGearRatio : info.gearRatios[gear]) * info.primaryTransmissionRatio;
    float engineTorque = shiftTimer > 0.0f ? 0.0f : throttle * info.torque * TorqueFactor();
    float resistance = throttle > 0.0f ? 0.0f : ResistanceFactor() * info.torque;
    float wheelShare = info.chassisMass / float(info.wheels.size());

    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const VehicleWheelInfo& wheel = info.wheels[i];
        // Bullet turns a wheel by a positive angle about the up axis toward up x forward, the car's left.
        vehicle.setSteeringValue(wheel.steers ? -steering * info.maxSteeringAngle * falloff : 0.0f, i);
        // At full throttle and optRpm in the lowest gear, a default rear wheel gets 500 x 11 x 0.3
        // / 0.4 = 4125.
        float drive = engineTorque * ratio * wheel.torqueRatio / wheel.radius;
        vehicle.applyEngineForce(reversing ? -drive : drive, i);
        float braking = brakePedal * wheel.maxBrakingTorque / wheel.radius;
        if (wheel.handbrake && input.handbrake)
            braking = wheel.maxBrakingTorque / wheel.radius;
        // Only the brake pedal feeds the timer, not the handbrake, and easing it to the threshold
        // restores full grip at once. A blocked default wheel drops from 1.25 to 0.625.
        blockTimers[i] = brakePedal > wheel.minPedalToBlock ? blockTimers[i] + stepLength : 0.0f;
        bool blocked = blockTimers[i] > info.minTimeToBlock;
        vehicle.getWheelInfo(i).m_frictionSlip = blocked ? wheel.friction * BLOCKED_FRICTION : wheel.friction;
        float rolling = resistance * ratio * wheel.torqueRatio / wheel.radius +
                        wheel.viscosityFriction * std::fabs(forwardSpeed) * wheelShare;
        // Bullet takes the engine force as a force but the brake as an impulse for the step, hence
        // the step length: 1500 / 0.4 = 3750 over 1/60 s gives 62.5.
        vehicle.setBrake((braking + rolling) * stepLength, i);
    }
    ApplyAerodynamics(stepLength);
    DampSpin(stepLength);
    vehicle.updateVehicle(stepLength);
}

// Two straight pieces that meet at the knee, mirrored for left. By default an input of 0.7 gives
// 0.35, and 0.85, halfway from there to full lock, gives 0.35 + 0.5 x 0.65 = 0.675. The dead zone
// is cut out and the rest stretched, so the output still starts at 0 and ends at 1.
float RaycastVehicle::SteeringCurve(float raw) const
{
    float magnitude = std::min(std::fabs(raw), 1.0f);
    if (magnitude <= info.deadZone)
        return 0.0f;
    float x = (magnitude - info.deadZone) / std::max(1.0f - info.deadZone, 1e-6f);
    float knee = info.slopeChangePointX;
    float kneeValue = info.initialSlope * knee;
    float y = x <= knee ? info.initialSlope * x : Interpolate(x, knee, kneeValue, 1.0f, 1.0f);
    return raw < 0.0f ? -y : y;
}

// Derives the engine speed from the road speed and moves at most one gear per call. Shift points
// must lie far enough apart to prevent hunting: by default an upshift at 7250 from the first gear
// lands at 7250 x 1.5 / 2 = 5437, well above the downshift at 3500. The stored speed still belongs
// to the old gear; the new one shows in the next step.
void RaycastVehicle::UpdateTransmission(float throttle, float wheelRadius)
{
    float wheelRpm = std::fabs(GetForwardSpeed()) / wheelRadius * RADIANS_PER_SECOND_TO_RPM;
    float ratio = (reversing ? info.reverseGearRatio : info.gearRatios[gear]) * info.primaryTransmissionRatio;
    float rpm = wheelRpm * ratio;
    if (reversing) {
        gear = 0;
    } else if (rpm > info.upshiftRpm && gear + 1 < int(info.gearRatios.size())) {
        ++gear;
        shiftTimer = info.clutchDelayTime;
    } else if (rpm < info.downshiftRpm && gear > 0) {
        --gear;
        shiftTimer = info.clutchDelayTime;
    }
    // The clutch slips below its speed, so the engine never runs slower than idle or, under load, the slip speed.
    float slip = info.minRpm + throttle * (info.clutchSlipRpm - info.minRpm);
    // The clamp needs the slip speed to stay at or below maxRpm. Half throttle by default gives a
    // floor of 1500.
    engineRpm = std::clamp(rpm, slip, info.maxRpm);
}

// Peaks at 1 at optRpm and falls off on both sides; by default 3250 rpm lies halfway up and gives
// 0.9.
float RaycastVehicle::TorqueFactor() const
{
    if (engineRpm <= info.optRpm)
        return Interpolate(engineRpm, info.minRpm, info.torqueFactorAtMinRpm, info.optRpm, 1.0f);
    return Interpolate(engineRpm, info.optRpm, 1.0f, info.maxRpm, info.torqueFactorAtMaxRpm);
}

float RaycastVehicle::ResistanceFactor() const
{
    if (engineRpm <= info.optRpm)
        return Interpolate(engineRpm, info.minRpm, info.resistanceFactorAtMinRpm, info.optRpm,
                           info.resistanceFactorAtOptRpm);
    return Interpolate(engineRpm, info.optRpm, info.resistanceFactorAtOptRpm, info.maxRpm,
                       info.resistanceFactorAtMaxRpm);
}

void RaycastVehicle::ApplyAerodynamics(float stepLength)
{
    btRigidBody* body = GetRigidBody(*chassis);
    btVector3 velocity = body->getLinearVelocity();
    float speed = velocity.length();
    btVector3 up = body->getWorldTransform().getBasis().getColumn(info.upAxis);
    // Holds one factor of speed only, because the drag multiplies it by the velocity vector and
    // the lift by speed again; both thus grow with its square, with no division at standstill. At
    // 20 units per second the defaults give a drag of 182 and a lift of -78, which presses the car
    // down.
    float pressure = 0.5f * info.airDensity * info.frontalArea * speed;
    btVector3 force = -velocity * (pressure * info.dragCoefficient) + up * (pressure * speed * info.liftCoefficient) +
                      ToBullet(info.extraGravity) * info.chassisMass;
    body->applyCentralImpulse(force * stepLength);
}

void RaycastVehicle::DampSpin(float stepLength)
{
    btRigidBody* body = GetRigidBody(*chassis);
    btVector3 spin = body->getAngularVelocity();
    float damping = spin.length() > info.collisionThreshold ? info.collisionSpinDamping : info.normalSpinDamping;
    // The floor at zero keeps a long step or strong damping from reversing the spin.
    body->setAngularVelocity(spin * std::max(0.0f, 1.0f - damping * stepLength));
}

bool RaycastVehicle::IsWheelInContact(int wheel) const
{
    return native->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

float RaycastVehicle::GetWheelSkidEnergy(int wheel) const
{
    const btWheelInfo& state = native->vehicle->getWheelInfo(wheel);
    if (!state.m_raycastInfo.m_isInContact)
        return 0.0f;
    // Bullet's skid value is 1 at full grip and falls as the wheel slides: 0.25 under a load of
    // 2000 gives 0.75 x 2000 x 0.1 = 150.
    return (1.0f - state.m_skidInfo) * state.m_wheelsSuspensionForce * SKID_ENERGY_SCALE;
}

float RaycastVehicle::GetSpeedKmh() const
{
    return GetRigidBody(*chassis)->getLinearVelocity().length() * 3.6f;
}

float RaycastVehicle::GetForwardSpeed() const
{
    // The axis column is the chassis' forward direction in world space, so the result is negative
    // when rolling backwards.
    btRigidBody* body = GetRigidBody(*chassis);
    btVector3 forward = body->getWorldTransform().getBasis().getColumn(info.forwardAxis);
    return body->getLinearVelocity().dot(forward);
}

} // namespace phys
