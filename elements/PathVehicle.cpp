/*
 * Moves a vehicle along a route that starts over at its end and keeps a keyframed body in step
 * with it. Drive advances the place on the route and yields a direction; MoveBodyAlongRoute then
 * takes the matching rotation, moves the body and runs the waypoint commands when the segment
 * changes. Those commands can change the speed or start a wait, which Wait counts down. ResetDrive
 * restores the start values, and reading settings rebuilds the body before a reset. Hits pass
 * through TakeHit to the class's own TakeDamage, and Explode leaves the vehicle destroyed.
 */
#include "elements/PathVehicle.h"

#include "elements/BodyState.h"

#include "engine/Debug.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "physics/HavokEngine.h"
#include "physics/RigidBody.h"
#include "render/RenderWare.h"
#include "sound/Voice3D.h"

#include <cmath>

namespace
{

const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int ACTIVATE = MessageServer::Instance()->GetMessageId("activate");
const int ACTIVATE_GROUP = MessageServer::Instance()->GetMessageId("activate group");
const int SET_START_POSITION = MessageServer::Instance()->GetMessageId("set start position");
const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");

constexpr float SPEED_EASING = 0.05f; // of the difference, per update
constexpr int EXPLOSION_COUNT = 30;
constexpr float TOWARDS_CAMERA = 5.0f;
constexpr float DUST_SIZE = 0.6f;

} // namespace

const Vector3 PathVehicle::VOICE_PARKING(99999.0f, 99999.0f, 99999.0f);

// Only the pointer to the hint is kept, so the text must outlive the vehicle. The body is still
// null here.
PathVehicle::PathVehicle(const char* kindHint, int kindCount) : kindHint(kindHint), kindCount(kindCount)
{
    patrolPath.Clear();
    patrolPath.AddPoint(VECTOR3_ZERO);
    SetListenerId(MessageServer::Instance()->RegisterListener(this));
}

PathVehicle::~PathVehicle()
{
    MessageServer::Instance()->UnregisterListener(this);
    // The world must let go of the body before it is deleted.
    HavokEngine::Instance()->RemoveRigidBody(body);
    delete body;
}

void PathVehicle::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection(GetClassName(), name);
    GameElement::Serialize(serializer, name);
    ListStart(serializer);
    // Read into a copy so that a refused number never reaches type; with a kindCount of 3, 0 to 2
    // pass and 3 is refused.
    int listedType = type;
    serializer->Hint(kindHint, "");
    serializer->Value("type", &listedType);
    if (listedType >= 0 && listedType < kindCount)
        type = listedType;
    else
        DebugWarning("%s %s: type %d out of range 0..%d, kept %d\n", GetClassName(), name, listedType, kindCount - 1,
                     type);
    serializer->Value("Start Active", &startActive);
    ListOwnSettings(serializer);
    serializer->Value("Patrol Path", &patrolPath);
    serializer->EndSection();
    if (serializer->IsReading())
        RebuildAfterReading();
}

void PathVehicle::SerializeState(Serializer* serializer, const char* name)
{
    // Reset runs before anything is read, since afterwards it would overwrite the loaded values
    // with the start ones.
    if (serializer->IsReading())
        Reset();
    BodyState bodyState(body);
    serializer->BeginSection(GetClassName(), name);
    GameElement::SerializeState(serializer, name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    SerializeOwnState(serializer, bodyState);
    serializer->EndSection();
    if (serializer->IsReading())
        bodyState.ApplyTo(body);
}

void PathVehicle::SerializeDriveState(Serializer* serializer)
{
    serializer->Value("timer", &timer);
    serializer->Value("driveSpeed", &driveSpeed);
    serializer->Value("targetDriveSpeed", &targetDriveSpeed);
    serializer->Value("patrolPathPosition", &patrolPathPosition);
    // With the index restored, a loaded vehicle does not run the commands of its current segment a
    // second time.
    serializer->Value("patrolPathIndex", &patrolPathIndex);
    serializer->Value("angleY", &angleY);
}

bool PathVehicle::TakeHit(int message, const void* data, float bulletShare, float damageFactor, intptr_t& result)
{
    if (!data || (message != BULLET_HIT && message != DAMAGE))
        return false;
    result = 0;
    if (message == BULLET_HIT) {
        const BulletHitInfo* hit = static_cast<const BulletHitInfo*>(data);
        ExplosionManager::Instance()->AddEffect(1, hit->point, DUST_SIZE);
        // A wreck still throws up dust but takes no more bullet damage, and the result stays 0.
        if (state == DESTROYED)
            return true;
        TakeDamage(hit->damage * bulletShare);
    } else {
        TakeDamage(*static_cast<const float*>(data) * damageFactor);
    }
    result = state == DESTROYED ? 1 : 0;
    return true;
}

void PathVehicle::SetPosition(const Vector3& newPosition)
{
    // The shift is taken before startPosition changes. With the start moved from x 10 to x 15, a
    // route point at x 20 goes to x 25, so the route keeps its shape and its distance to the
    // start.
    Vector3 shift = newPosition - startPosition;
    for (int i = 0; i < patrolPath.GetPointCount(); ++i)
        patrolPath.SetPoint(i, patrolPath.GetPoint(i) + shift);
    startPosition = newPosition;
    Reset();
}

intptr_t PathVehicle::OnMessage(int message, const void* data)
{
    GameElement::OnMessage(message, data);
    if (message == RESET_GAME) {
        Reset();
    } else if (message == ACTIVATE || message == ACTIVATE_GROUP) {
        isActive = true;
    } else if (message == SET_START_POSITION && body) {
        // Makes the pose the body has now the start; unlike SetPosition, this leaves the route
        // where it is.
        startPosition = body->GetPosition();
        startRotation = body->GetRotation();
        Reset();
    }
    return 0;
}

void PathVehicle::ListStart(Serializer* serializer)
{
    serializer->Hint("combobox [parking][driving]", "");
    serializer->Value("Start State", &startState);
    serializer->Value("Start Position", &startPosition);
    serializer->Value("Start Rotation", &startRotation);
}

int PathVehicle::ListCommandCount(Serializer* serializer, int count)
{
    // The caller has to bring its list to the returned count: with 3 commands, a listed 5 returns
    // 5, while 1001 warns and returns 3.
    int listed = count;
    serializer->Value("command count", &listed);
    if (listed == count)
        return count;
    if (listed < 0 || listed > MAX_COMMANDS) {
        DebugWarning("%s: command count %d out of range 0..%d, kept %d commands\n", GetClassName(), listed,
                     MAX_COMMANDS, count);
        return count;
    }
    serializer->Hint("changed", "");
    return listed;
}

void PathVehicle::RebuildAfterReading()
{
    // The route's points stay as read: snapped again, a point would land on whatever stands above it now (another
    // vehicle, a roof), and an export read back or a save of an unchanged level would not give what it read.
    HavokEngine::Instance()->RemoveRigidBody(body);
    BuildBody();
    HavokEngine::Instance()->AddRigidBody(body);
    Reset();
}

void PathVehicle::ResetDrive()
{
    GameElement::Reset();
    position = startPosition;
    rotation = startRotation;
    state = startState;
    isActive = startActive;
    driveSpeed = 20.0f;
    targetDriveSpeed = 20.0f;
    patrolPathPosition = 0.0f;
    // Differs from any real segment, so the first move also runs the commands of the segment the
    // vehicle starts on.
    patrolPathIndex = -1;
    angleY = NO_HEADING;
    if (!body)
        return;
    body->GetEntity()->SetKeyframed(false);
    body->SetPosition(startPosition);
    body->SetRotation(startRotation);
    body->SetLinearVelocity(VECTOR3_ZERO);
    body->SetAngularVelocity(VECTOR3_ZERO);
    body->GetEntity()->SetKeyframed(true);
}

void PathVehicle::Drive(float dt, Vector3& direction)
{
    // Eased per update and not by dt: from 20 towards 30 the speed goes to 20.5, then 20.975.
    driveSpeed += (targetDriveSpeed - driveSpeed) * SPEED_EASING;
    patrolPathPosition += driveSpeed * dt;
    float length = patrolPath.GetTotalLength();
    // On a route of length 100, a place of 100.4 becomes 0.4, and the old heading is dropped for
    // the new lap.
    if (patrolPathPosition >= length) {
        angleY = NO_HEADING;
        patrolPathPosition -= length;
    }
    // Catches a step longer than the whole route and a route of length 0; both restart at 0.
    if (patrolPathPosition < 0.0f || patrolPathPosition >= length)
        patrolPathPosition = 0.0f;
    patrolPath.PositionAt(patrolPathPosition, position, direction);
}

void PathVehicle::MoveBodyAlongRoute(const Quaternion& turn)
{
    body->Activate();
    body->SetRotation(turn);
    body->SetPosition(position);
    int segment = patrolPath.SegmentAt(patrolPathPosition);
    if (segment == patrolPathIndex)
        return;
    // Stored before the commands run and left alone by a wait, so driving on afterwards does not
    // start the same wait again.
    patrolPathIndex = segment;
    RunCommandsAt(segment);
}

bool PathVehicle::RunDrivingCommand(int command, int waypoint, float data)
{
    if (command == 0) {
        timer = data;
        state = WAITING;
    } else if (command == 1) {
        targetDriveSpeed = data;
        if (waypoint == 0)
            driveSpeed = data;
    }
    return command == 0 || command == 1;
}

void PathVehicle::Wait(float dt)
{
    timer -= dt;
    if (timer < 0.0f)
        state = DRIVING;
}

void PathVehicle::ListCommandKind(Serializer* serializer, int& command, int kinds)
{
    int listed = command;
    serializer->Value("command", &listed);
    if (listed == command)
        return;
    if (listed >= 0 && listed < kinds) {
        command = listed;
        serializer->Hint("changed", "");
    } else {
        DebugWarning("%s: command %d out of range 0..%d, kept %d\n", GetClassName(), listed, kinds - 1, command);
    }
}

float PathVehicle::HeadingAlong(const Vector3& direction)
{
    // A direction of (-1, 0, 0) gives -pi/2 + pi/2 = 0, no turn for a model facing -X; (0, 0, 1)
    // gives pi/2.
    return std::atan2(direction.x, direction.z) + HALF_PI;
}

void PathVehicle::Explode()
{
    ExplosionManager* explosions = ExplosionManager::Instance();
    for (int i = 0; i < EXPLOSION_COUNT; ++i) {
        // Braces: the offsets are drawn in order.
        Vector3 offset{2.0f * RandomSigned(), 2.0f * RandomFloat(), 2.0f * RandomSigned()};
        int type = RandomInt(2) != 0 ? 5 : 0;
        float size = 3.0f * RandomFloat() + 2.0f;
        float delay = 3.0f * RandomFloat();
        // Each effect gets its own delay, so the explosions are spread over time; a null effect is
        // skipped.
        if (ExplosionEffect* effect = explosions->AddEffect(type, position + offset, size))
            effect->delay = delay;
    }
    Vector3 towardsCamera = *RenderWare::Instance()->GetCameraPosition() - position;
    // Scaled to length 5: with the camera 20 away the factor is 0.25. A camera exactly at the
    // vehicle skips this, which avoids dividing by 0.
    if (towardsCamera.Length() > 0.0f)
        towardsCamera = towardsCamera * (TOWARDS_CAMERA / towardsCamera.Length());
    explosions->AddEffect(0, position + towardsCamera, 5.0f);
    state = DESTROYED;
    // Qualified because the State value of the same name hides the flag.
    statusFlags |= GameElement::DESTROYED;
}

void PathVehicle::ParkVoice(Voice3D* voice)
{
    if (!voice)
        return;
    voice->SetPosition(VOICE_PARKING);
    if (voice->WantsToPlay())
        voice->Stop();
}

void PathVehicle::RunVoice(Voice3D* voice, const Vector3& at)
{
    if (!voice)
        return;
    // Starts the loop only when the voice does not want to play yet, so a call in every update
    // does not restart it.
    if (!voice->WantsToPlay())
        voice->PlayLooped();
    voice->SetPosition(at);
}

bool PathVehicle::IsAwake()
{
    return IsInDisplayRange(1.0f) && (statusFlags & ENABLED) != 0;
}
