/*
 * Drives the tank along a spline and places the player's view on it. Update advances the route
 * position, adjusts the engine voice and the speed, then has FollowPath place both this control
 * and the tank before the tank itself is updated. OnInput changes the view angles and fires the
 * weapon; angleY reaches the turret in FollowPath and the camera in ApplyCamera. Serialize covers
 * the settings and the speed list, SerializeState the progress along the route.
 */
#include "game/TankPlayerControl.h"

#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/MathConstants.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "engine/String.h"
#include "engine/WW2Parameters.h"
#include "game/EngineVoice.h"
#include "game/GroundTilt.h"
#include "game/Player.h"
#include "game/PlayerTank.h"
#include "game/PlayerWeapon.h"
#include "physics/Raycaster.h"
#include "render/Frame.h"
#include "render/Spline.h"
#include "sound/Voice3D.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float SPEED_EASING = 3.0f;   // per second
constexpr float GROUND_EASING = 0.01f; // per update
constexpr float GROUND_SEARCH = 100.0f;
constexpr float KICK = 0.5f * DEG_TO_RAD;
constexpr float HIT_HEIGHT = 2.0f;
constexpr float HIT_RADIUS = 0.4f;

// Mouse movement per frame, whatever the frame time.
float MouseMove(const char* action, float dt)
{
    float value = InputController::Instance()->GetValue(action);
    // The callers multiply by dt, which cancels the division: a value of 10 at a rotation speed of
    // 0.25 turns the view by 10 * 0.01 * 0.25 = 0.025 radians at any frame time. At dt 0 the
    // division is skipped and the callers' product is 0.
    return dt != 0.0f ? value / dt * 0.01f : value;
}

} // namespace

TankPlayerControl::TankPlayerControl(PlayerWeapon* weapon, PlayerTank* tank)
    : minAngleX(-45.0f * DEG_TO_RAD), maxAngleX(30.0f * DEG_TO_RAD), path(std::make_unique<Spline>()), tank(tank)
{
    currentWeapon = weapon;
    path->Load((levelPath + "Path\\spline.spl").c_str());
    path->niceEnds = false;
    engineVoice = AddEngineVoice("motor tank", VECTOR3_ZERO);
}

// Defined here, where Spline is complete: the header only declares it, and the unique_ptr needs
// the full type to delete it.
TankPlayerControl::~TankPlayerControl() = default;

bool TankPlayerControl::HasPath() const
{
    return path->GetControlPointCount() > 0;
}

int TankPlayerControl::EngineFrequency(float speed)
{
    // This is 90 per unit of speed around 22500 at speed 30: the start speed of 25 gives 22050, a
    // standing tank 19800.
    return int((speed - 30.0f) * 0.02f * 4500.0f + 22500.0f);
}

void TankPlayerControl::Serialize(Serializer* serializer, const char* name)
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
    SerializeSpeedList(serializer);
    serializer->EndSection();
}

// A length outside the list's range is refused whole: the entries already there are kept and read.
void TankPlayerControl::SerializeSpeedList(Serializer* serializer)
{
    int count = int(speedPositions.size());
    serializer->Value("speed list", &count);
    if (count != int(speedPositions.size())) {
        if (count < 0 || count > MAX_SPEED_LIST) {
            DebugWarning("Tank Player Control: speed list %d out of range 0..%d, kept %d entries\n", count,
                         MAX_SPEED_LIST, int(speedPositions.size()));
        } else {
            // Both lists change length together, since ChangeSpeed reads them with one index. From
            // the single default entry, a count of 3 adds two zero pairs, and the loop below then
            // takes all three through the serializer.
            speedPositions.resize(size_t(count), 0.0f);
            speedTargets.resize(size_t(count), 0.0f);
            serializer->Hint("changed", "");
        }
    }
    for (size_t i = 0; i < speedPositions.size(); ++i) {
        serializer->Value(FormatString("tank pos %d", int(i)).c_str(), &speedPositions[i]);
        serializer->Value(FormatString("tank speed %d", int(i)).c_str(), &speedTargets[i]);
    }
}

void TankPlayerControl::AddSpeedChange(float routePosition, float speed)
{
    speedPositions.push_back(routePosition);
    speedTargets.push_back(speed);
}

void TankPlayerControl::Reset()
{
    pathPosition = 0.0f;
    tankSpeed = START_SPEED;
    targetTankSpeed = START_SPEED;
    speedIndex = 0;
    groundOrientation = QUATERNION_IDENTITY;
}

bool TankPlayerControl::OnInput(float dt)
{
    float lookX = MouseMove("look x", dt);
    float lookY = MouseMove("look y", dt);
    angleY -= dt * rotationSpeedY * lookX;
    float pitch = dt * lookY * rotationSpeedX;
    angleX += WW2Parameters::Instance()->invertMouse ? -pitch : pitch;
    angleX = std::clamp(angleX, minAngleX, maxAngleX);
    // The kick comes after the clamp: it may lift the view past its limit until the next input.
    if (InputController::Instance()->GetValue("autofire") != 0.0f && currentWeapon && currentWeapon->Fire(true)) {
        angleX -= RandomFloat() * KICK;
        angleY += RandomSigned() * KICK;
    }
    return true;
}

void TankPlayerControl::Update(float dt)
{
    // At speed 25 this is 0.0025 per second, or 400 seconds for the whole route. The wrap keeps
    // the overshoot, 1.002 going on at 0.002, and leaves speedIndex alone, so entries already
    // taken are not taken again.
    pathPosition += tankSpeed * PATH_RATE * dt;
    if (pathPosition > 1.0f)
        pathPosition -= 1.0f;
    if (engineVoice) {
        if (!engineVoice->WantsToPlay())
            engineVoice->PlayLooped();
        engineVoice->SetPosition(*Player::Instance()->GetPosition());
        engineVoice->SetFrequency(EngineFrequency(tankSpeed));
    }
    ChangeSpeed(dt);
    DebugStatus("current pos: %f\ncurrent speed: %f\n", pathPosition, tankSpeed);
    FollowPath();
    tank->Update(dt);
}

// At most one entry of the list per update, in order; the speed eases towards its target.
void TankPlayerControl::ChangeSpeed(float dt)
{
    // The index can come from a savegame, so both ends of its range are tested.
    if (speedIndex >= 0 && speedIndex < int(speedPositions.size()) &&
        pathPosition > speedPositions[size_t(speedIndex)]) {
        targetTankSpeed = speedTargets[size_t(speedIndex)];
        speedIndex++;
    }
    // With a target 10 above the speed and a dt of 0.02, the update adds 10 * 0.02 * 3 = 0.6.
    tankSpeed += (targetTankSpeed - tankSpeed) * dt * SPEED_EASING;
}

void TankPlayerControl::FollowPath()
{
    Vector3 point = *tank->GetPosition();
    Vector3 tangent;
    if (path->FindPosition(pathPosition, point, tangent)) {
        // atan2 alone would turn +Z onto the tangent; the further quarter turn puts local -X
        // there. A tangent of (0, 0, 1) gives 0 + 90 degrees.
        float heading = std::atan2(tangent.x, tangent.z) + HALF_PI;
        pathOrientation = Quaternion(heading, VECTOR3_Y);
        RaycastResult ground;
        Quaternion tilt;
        // The ray starts one unit above the route point, so ground slightly higher than the route
        // is found too. Without a hit the route's own height and the last tilt stay.
        if (Raycaster::Instance()->CastRay(point + VECTOR3_Y, point - VECTOR3_Y * GROUND_SEARCH, ground)) {
            point = ground.point;
            if (GroundTilt(ground.normal, tilt))
                Slerp(groundOrientation, GROUND_EASING, groundOrientation, tilt);
        }
    }
    position = point + driverOffset + rotation.Rotate(driverOffset2);
    SetRotation(groundOrientation * pathOrientation);
    tank->turretAngle = angleY;
    tank->SetRotation(groundOrientation * pathOrientation);
    tank->SetPosition(point);
}

void TankPlayerControl::ApplyCamera(Frame& cameraFrame)
{
    // Pitch applies first, then yaw, then the tank's rotation, so the view leans with the hull.
    // The translation follows the rotation and so stays in world axes.
    cameraFrame.SetRotation(rotation * Quaternion(angleY, VECTOR3_Y) * Quaternion(angleX, VECTOR3_X));
    cameraFrame.Translate(position, gfx::Combine::Postcat);
}

bool TankPlayerControl::HitTest(const Vector3& from, const Vector3& to, RaycastResult* out)
{
    return HitTestCylinder(from, to, position, HIT_HEIGHT, HIT_RADIUS, out);
}

void TankPlayerControl::SerializeState(Serializer* serializer, const char* name)
{
    // Comes before the values are read; afterwards it would wipe out the route position and speeds
    // just restored.
    if (serializer->IsReading())
        Reset();
    serializer->BeginSection("TankPlayerControl", name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("angleX", &angleX);
    serializer->Value("angleY", &angleY);
    serializer->Value("tankPathPos", &pathPosition);
    serializer->Value("tankSpeed", &tankSpeed);
    serializer->Value("targetTankSpeed", &targetTankSpeed);
    serializer->Value("tankSpeedIndex", &speedIndex);
    // Saved because FollowPath moves it only a hundredth of the way per update: from the level
    // start it would take many updates to lean as before.
    serializer->Value("groundOrientation", &groundOrientation);
    serializer->Value("pathOrientation", &pathOrientation);
    serializer->Value("hitpoints", &Player::Instance()->health);
    serializer->EndSection();
}
