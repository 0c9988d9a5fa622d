/*
 * Drives a tank along a route, turns its turret, fires rockets and swaps it for a wreck when its
 * hit points run out. Update moves the body first, then lets AimAndFire change the turret and gun
 * angles, and finally has PoseParts place hull, turret and barrel from the body's pose and those
 * angles. Commands tied to waypoints start the shooting by setting timers that AimAndFire counts
 * down. The muzzle position is a product of PoseParts, so a shot uses the one from the update
 * before.
 */
#include "elements/Tank.h"

#include "elements/BodyState.h"
#include "elements/PropBody.h"
#include "elements/TargetArea.h"
#include "engine/Angles.h"
#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/Factories.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/EngineVoice.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/AnimatedClump.h"
#include "render/Clump.h"
#include "sound/SoundEngine.h"

#include <cmath>

namespace
{

FactoryRegistrar<GameElementFactory, Tank> registrar("Tank");

const char* const COMMAND_HINT = "combobox [wait][set speed][set turret angle][shoot target]";
constexpr float TANK_MASS = 5000.0f;
constexpr float BULLET_SHARE = 0.25f;
constexpr float DAMAGE_FACTOR = 4.0f;
// Multiplied by the time step this gives the share of the remaining angle to cover, so turns slow
// down as they near their goal. A step of 0.02 seconds covers 4 percent of what is left.
constexpr float TURN_RATE = 2.0f; // of the turn, per second
constexpr float TRACK_RATE = 3.3f;
constexpr float AIM_TOLERANCE = 10.0f * DEG_TO_RAD;
constexpr float ROCKET_SPEED = 50.0f;
constexpr float ROCKET_LIFETIME = 2.0f;
constexpr float ROCKET_DAMAGE = 40.0f;
constexpr float MUZZLE_FIRE_SIZE = 0.5f;
// Both vectors are in the turret's own axes, where the barrel points along negative X. The angle
// formulas in AimAndFire depend on that.
const Vector3 BARREL_PIVOT(-0.7f, 0.3f, 0.0f);
const Vector3 BARREL_LENGTH(-3.5f, 0.0f, 0.0f);

String ObjectFile(const char* name)
{
    return projectPath + "items\\objects\\" + name;
}

String ObjectTextures()
{
    return projectPath + "items\\" + texturePath;
}

std::unique_ptr<Clump> LoadObject(const char* name)
{
    auto model = std::make_unique<Clump>();
    model->LoadClump(ObjectFile(name).c_str(), ObjectTextures().c_str());
    return model;
}

} // namespace

Tank::Tank() : PathVehicle("combobox [normal]", 1), hull(std::make_unique<AnimatedClump>())
{
    hull->LoadClump(ObjectFile("Panzer_Tiger.dff").c_str(), ObjectTextures().c_str());
    hull->AddAnimation(ObjectFile("Panzer_Tiger.anm").c_str());
    turret = LoadObject("Panzer_Tiger_Turm.dff");
    barrel = LoadObject("Panzer_Tiger_Rohr.dff");
    wreck = LoadObject("Panzer_Tiger_kaputt2.dff");
    // The body comes after the models and before Reset, which poses the hull and the turret, and
    // the tracks attach to a hull that is already loaded.
    BuildBody();
    Reset();
    tracks.Attach(hull.get());
    engineVoice = AddEngineVoice("motor tank", VOICE_PARKING);
}

Tank::~Tank() = default;

// Not in the world until the settings are read.
void Tank::BuildBody()
{
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
    // The collision model is needed only while its vertices are read, so it is dropped when this
    // method ends.
    std::unique_ptr<Clump> collision = LoadObject("Panzer_Tiger_kollision.dff");
    body = CreatePropBody(collision.get(), this, TANK_MASS);
    // A keyframed body goes where the route moves it and is not pushed by collisions, whatever its
    // mass.
    body->GetEntity()->SetKeyframed(true);
}

void Tank::ListOwnSettings(Serializer* serializer)
{
    serializer->Value("Turret offset", &turretOffset);
    // The list gets its size before the loop, so that each section has an element to read into.
    commands.resize(size_t(ListCommandCount(serializer, int(commands.size()))));
    for (size_t i = 0; i < commands.size(); ++i) {
        TankCommand& command = commands[i];
        serializer->BeginSection("Command", FormatString("command %d ", int(i)).c_str());
        serializer->Hint(COMMAND_HINT, "");
        // The kind is listed before the other values because it decides which of them follow: the
        // target name appears only for a shoot command.
        ListCommandKind(serializer, command.command, COMMAND_COUNT);
        serializer->Value("index", &command.index);
        if (command.command == SET_TURRET_ANGLE)
            serializer->Hint("angle", "");
        if (command.command == SHOOT_TARGET)
            serializer->Value("target name", &command.targetName);
        serializer->Value("data", &command.data);
        serializer->EndSection();
    }
}

void Tank::SetRotation(const Quaternion& newRotation)
{
    // The body is taken out of keyframed mode while its pose and velocities are written, and goes
    // back to it at the end.
    body->GetEntity()->SetKeyframed(false);
    rotation = newRotation;
    hull->SetRotation(newRotation);
    turret->SetRotation(newRotation);
    body->SetRotation(newRotation);
    body->SetLinearVelocity(VECTOR3_ZERO);
    body->SetAngularVelocity(VECTOR3_ZERO);
    body->Activate();
    startRotation = newRotation;
    body->GetEntity()->SetKeyframed(true);
}

void Tank::Reset()
{
    ResetDrive();
    hitPoints = GameSettings::Instance()->GetTankHitPoints();
    isDamaged = false;
    turretAngleY = 0.0f;
    // A negative value means that no turret angle is set, and AimAndFire then lets the turret
    // follow the hull.
    destTurretAngleY = -1.0f;
    hull->SetPosition(startPosition);
    hull->SetRotation(startRotation);
    turret->SetPosition(startPosition);
    turret->SetRotation(startRotation);
}

void Tank::Update(float dt)
{
    if (!IsAwake())
        return;
    state == DESTROYED ? ParkVoice(engineVoice) : RunVoice(engineVoice, position);
    if (isActive) {
        if (state == DRIVING) {
            Vector3 direction;
            Drive(dt, direction);
            float heading = HeadingAlong(direction);
            // The first heading is taken at once, since there is no earlier angle to turn from.
            // Later ones are approached gradually, so the tank does not snap round at a waypoint.
            angleY = angleY == NO_HEADING ? heading : LerpAngle(angleY, heading, TURN_RATE * dt);
            MoveBodyAlongRoute(Quaternion(angleY, VECTOR3_Y));
            DriveTracks(dt);
        } else if (state == WAITING) {
            Wait(dt);
        } else if (state == DESTROYED) {
            // A destroyed tank no longer copies its pose from the body, so the wreck is put at the
            // last position and rotation.
            wreck->SetPosition(position);
            wreck->SetRotation(rotation);
        }
    }
    if (state != DESTROYED)
        AimAndFire(dt);
    PoseParts(dt);
}

// The tracks move with the speed; the hull's animation runs on at it, wrapped into its duration.
void Tank::DriveTracks(float dt)
{
    // At speed 10 and a step of 0.02 seconds the offset falls by 0.66, so two updates lead from 0
    // to -1.32, which is wrapped to -0.32.
    uvOffset -= dt * driveSpeed * TRACK_RATE;
    if (uvOffset < -1.0f)
        uvOffset += 1.0f;
    tracks.SetOffset(uvOffset);
    float duration = hull->GetDuration();
    // A duration of 0 is caught first, because fmod by zero gives no number. fmod keeps the sign,
    // so driving backwards can leave a negative time: with a duration of 4, a result of -0.2
    // becomes 3.8.
    animPos = duration > 0.0f ? std::fmod(animPos + dt * driveSpeed, duration) : 0.0f;
    if (animPos < 0.0f)
        animPos += duration;
    hull->SetTime(animPos);
}

void Tank::RunCommandsAt(int waypoint)
{
    for (const TankCommand& command : commands) {
        // The waypoint is compared first, so RunDrivingCommand is tried only for commands that
        // belong here. When it returns true the command is dealt with and the turret commands are
        // not tested. Several commands at one waypoint run in list order, and a later one
        // overwrites the values of an earlier one.
        if (command.index != waypoint || RunDrivingCommand(command.command, waypoint, command.data))
            continue;
        if (command.command == SET_TURRET_ANGLE) {
            destTurretAngleY = command.data;
        } else if (command.command == SHOOT_TARGET) {
            shootTimer = command.data;
            targetName = command.targetName;
            // Clearing the delay allows the first shot as soon as the turret is on target and the
            // player is in sight.
            nextShotTimer = 0.0f;
        }
    }
}

void Tank::AimAndFire(float dt)
{
    if (shootTimer > 0.0f) {
        // The time runs while the turret is still turning, so a short command can end before a
        // shot is fired.
        shootTimer -= dt;
        Vector3 target = Target();
        position = body->GetPosition();
        float dx = target.x - position.x;
        float dz = target.z - position.z;
        // The barrel points along negative X at angle 0, hence the subtraction from PI. A target
        // straight along positive X has an atan2 of 0 and needs a half turn.
        float wanted = PI - std::atan2(dz, dx);
        turretAngleY = LerpAngle(turretAngleY, wanted, TURN_RATE * dt);
        // The 0.3 is the height of the barrel's pivot above the turret, so the rise is measured
        // from the pivot. The pitch is negated because a positive turn about Z would lower a
        // barrel that points along negative X.
        float rise = target.y - position.y - turretOffset.y - 0.3f;
        gunPitch = LerpAngle(gunPitch, -std::atan2(rise, std::sqrt(dx * dx + dz * dz)), TURN_RATE * dt);
        // The sight test comes last because it draws random numbers and tests a line through the
        // world, which is wasted while the turret is off target or the delay runs. The pitch is
        // not part of the condition.
        if (std::fabs(AngleDifference(turretAngleY, wanted)) < AIM_TOLERANCE && nextShotTimer <= 0.0f && SeesPlayer())
            FireRocket(target);
        nextShotTimer -= dt;
    } else if (destTurretAngleY < 0.0f) {
        // The hull's turn about the vertical, as the turret's own angle counts it: the turret faces the front.
        Matrix3 hullMatrix;
        body->GetRotation().ToMatrix(hullMatrix);
        float heading = std::atan2(hullMatrix.m[2], hullMatrix.m[8]);
        // atan2 gives values from -PI to PI, and the negative half is moved up by a full turn:
        // -PI/2 becomes 3/2 PI.
        if (heading < 0.0f)
            heading += TWO_PI;
        turretAngleY = LerpAngle(turretAngleY, heading, TURN_RATE * dt);
    }
}

// The player, unless the target names a trigger area: the last of that name in the Cast.
Vector3 Tank::Target() const
{
    Vector3 target = *Player::Instance()->GetPosition();
    String name = String("Game Elements|") + targetName;
    Cast* cast = Cast::Instance();
    for (int i = 0; i < cast->GetMemberCount(); ++i) {
        CastMember* member = cast->GetMember(i);
        if (member->GetName() == name)
            if (TargetArea* area = dynamic_cast<TargetArea*>(member->GetObject()))
                target = *area->GetPosition();
    }
    return target;
}

// A random point on the player's body, also when the tank fires at a trigger area.
bool Tank::SeesPlayer() const
{
    float z = RandomSigned() * 0.2f;
    float y = RandomFloat() * 1.4f;
    float x = RandomSigned() * 0.2f;
    // The point is drawn anew on each call, so a player partly behind cover may be seen on one
    // update and not on the next.
    Vector3 body = *Player::Instance()->GetPosition() - Vector3(0.0f, 1.5f, 0.0f) + Vector3(x, y, z);
    return Player::Instance()->LineOfSight(muzzlePosition, body);
}

void Tank::FireRocket(const Vector3& target)
{
    ProjectileInfo rocket;
    rocket.muzzlePosition = muzzlePosition;
    rocket.muzzleDirection = target - muzzlePosition;
    // A target exactly at the muzzle has no direction; the test avoids a division by zero and
    // leaves the vector at zero.
    if (rocket.muzzleDirection.Length() > 0.0f)
        rocket.muzzleDirection = rocket.muzzleDirection * (1.0f / rocket.muzzleDirection.Length());
    rocket.speed = ROCKET_SPEED;
    rocket.lifetime = ROCKET_LIFETIME;
    rocket.damage = ROCKET_DAMAGE;
    ProjectileManager::Instance()->AddRocket(rocket);
    SoundEngine::Instance()->Play3D("tank shot", &position);
    ExplosionManager::Instance()->AddEffect(0, muzzlePosition, MUZZLE_FIRE_SIZE);
    nextShotTimer = GameSettings::Instance()->GetTankShotDelay();
}

void Tank::PoseParts(float dt)
{
    if (state == DESTROYED) {
        wreck->Update(dt);
        return;
    }
    // The body is the source of the pose, and the parts are derived from it in turn: turret,
    // pivot, barrel, muzzle. With both angles at 0 the muzzle lies 4.2 units along negative X and
    // 0.3 above the turret's position.
    position = body->GetPosition();
    rotation = body->GetRotation();
    hull->SetPosition(position);
    hull->SetRotation(rotation);
    Quaternion turretRotation(turretAngleY, VECTOR3_Y);
    Vector3 turretPosition = position + turretOffset;
    turret->SetPosition(turretPosition);
    turret->SetRotation(turretRotation);
    Vector3 pivot = turretPosition + turretRotation.Rotate(BARREL_PIVOT);
    Quaternion barrelRotation = turretRotation * Quaternion(gunPitch, VECTOR3_Z);
    barrel->SetPosition(pivot);
    barrel->SetRotation(barrelRotation);
    muzzlePosition = pivot + barrelRotation.Rotate(BARREL_LENGTH);
    hull->Update(dt);
    turret->Update(dt);
    barrel->Update(dt);
}

intptr_t Tank::OnMessage(int message, const void* data)
{
    intptr_t result = 0;
    // TakeHit gets the message first and fills in the result when it returns true; what it does
    // not handle goes on to the base class.
    if (TakeHit(message, data, BULLET_SHARE, DAMAGE_FACTOR, result))
        return result;
    return PathVehicle::OnMessage(message, data);
}

void Tank::TakeDamage(float amount)
{
    // Destruction needs a value below zero, so a tank brought to exactly 0 still drives and the
    // next hit finishes it. Once below zero, further damage is ignored, which keeps the sound and
    // the explosion from repeating.
    if (hitPoints < 0.0f)
        return;
    hitPoints -= amount;
    if (hitPoints >= 0.0f)
        return;
    isDamaged = true;
    SoundEngine::Instance()->Play3D("tank explosion", &position);
    Explode();
}

void Tank::Render()
{
    if (!IsInDisplayRange(1.0f) || (statusFlags & VISIBLE) == 0)
        return;
    if (isDamaged) {
        wreck->Render();
        return;
    }
    hull->Render();
    turret->Render();
    barrel->Render();
}

void Tank::SerializeOwnState(Serializer* serializer, BodyState& bodyState)
{
    bodyState.Serialize(serializer);
    serializer->Value("isDamaged", &isDamaged);
    serializer->Value("state", &state);
    serializer->Value("hitPoints", &hitPoints);
    serializer->Value("type", &type);
    SerializeDriveState(serializer);
    // The angles, timers and target name are saved because RunCommandsAt sets them only when a
    // waypoint is reached. Without them a loaded tank would break off an attack already under way.
    serializer->Value("turretAngleY", &turretAngleY);
    serializer->Value("destTurretAngleY", &destTurretAngleY);
    serializer->Value("shootTimer", &shootTimer);
    serializer->Value("nextShotTimer", &nextShotTimer);
    serializer->Value("String targetName", &targetName);
    serializer->Value("isActive", &isActive);
    serializer->Value("animPos", &animPos);
    serializer->Value("uvOffset", &uvOffset);
}
