#pragma once

#include "elements/PatrolPath.h"
#include "engine/GameElement.h"

struct BodyState;
class RigidBody;
class Serializer;
class Voice3D;

// What the enemy tank and the trucks share: a route of their own that they drive at an eased speed, waypoint
// commands that run as they enter a segment, a keyframed body on the element layer that they move themselves,
// the start pose they return to, and the start-pose and activation messages.
class PathVehicle : public GameElement
{
public:
    enum State { PARKING = 0, DRIVING = 1, WAITING = 2, DESTROYED = 3 };
    // Where a voice waits while it is silent.
    static const Vector3 VOICE_PARKING;

    // Takes the body out of the world and deletes it.
    ~PathVehicle() override;
    PathVehicle(const PathVehicle&) = delete;
    PathVehicle& operator=(const PathVehicle&) = delete;

    // The start, "type", "Start Active", the class's own settings and commands, the route; a read rebuilds the
    // body.
    void Serialize(Serializer* serializer, const char* name) override;
    // The pose, the class's own state between; a read starts from Reset and puts the body where it was.
    void SerializeState(Serializer* serializer, const char* name) override;
    // Drags the route along and makes the place the start; then Reset.
    void SetPosition(const Vector3& newPosition) override;
    // "resetgame", "activate", "activate group" (whatever its group), "set start position". Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    virtual const Vector3& GetStartPosition() const { return startPosition; }
    virtual const Quaternion& GetStartRotation() const { return startRotation; }

    PatrolPath& GetPatrolPath() { return patrolPath; }
    void SetStartState(int newStartState) { startState = newStartState; }
    void SetStartActive(bool active) { startActive = active; }
    RigidBody* GetBody() const { return body; }
    int GetState() const { return state; }
    float GetHitPoints() const { return hitPoints; }
    float GetDriveSpeed() const { return driveSpeed; }
    bool IsActive() const { return isActive; }
    int GetType() const { return type; }
    virtual void TakeDamage(float amount) = 0;

protected:
    static constexpr float NO_HEADING = -9999.0f;
    static constexpr int MAX_COMMANDS = 1000;

    // Registers the element as a listener; the route is one point at the origin. The kinds are those the
    // "type" setting offers, named by its hint.
    PathVehicle(const char* kindHint, int kindCount);
    // "Start State", "Start Position" and "Start Rotation".
    void ListStart(Serializer* serializer);
    // "command count": a new count in range resizes the list, with the hint "changed"; one out of range is
    // refused with a warning. Returns the count to list.
    int ListCommandCount(Serializer* serializer, int count);
    // The settings and the commands of the class, listed after "Start Active".
    virtual void ListOwnSettings(Serializer* serializer) = 0;
    // The state of the class, listed after the pose.
    virtual void SerializeOwnState(Serializer* serializer, BodyState& bodyState) = 0;
    // The timer, the speeds and the place on the route.
    void SerializeDriveState(Serializer* serializer);
    // "bullet hit" (dust where it hit, then its damage times the share) and "damage" (times the factor): true
    // for either, with the result 1 when the vehicle is destroyed afterwards.
    bool TakeHit(int message, const void* data, float bulletShare, float damageFactor, intptr_t& result);
    // Takes the body out of the world and builds it anew in the world; the route's points stay as read.
    void RebuildAfterReading();
    virtual void BuildBody() = 0;
    // The start pose for everything the vehicle moves; the route from its start.
    void ResetDrive();
    // Eases the speed, moves along the route (wrapping at its end), places the vehicle and gives the direction
    // of the segment; then, on entering a segment, runs its commands.
    void Drive(float dt, Vector3& direction);
    virtual void RunCommandsAt(int waypoint) = 0;
    // The body to the vehicle's place on the route, turned; and, on entering a new segment, its commands.
    void MoveBodyAlongRoute(const Quaternion& turn);
    // The two commands every vehicle has, 0 wait and 1 set speed (full speed at once at waypoint 0); false for
    // any other kind.
    bool RunDrivingCommand(int command, int waypoint, float data);
    // Counts the wait down; drives on below 0.
    void Wait(float dt);
    // "command" of a waypoint command: a kind out of range is refused with a warning, a new one gives the hint
    // "changed".
    void ListCommandKind(Serializer* serializer, int& command, int kinds);
    // The heading of the models, which face their local -X, along the direction.
    static float HeadingAlong(const Vector3& direction);
    // The 30 delayed explosions about the vehicle and the big one towards the camera.
    void Explode();
    // Silent, and out of the listener's way.
    static void ParkVoice(Voice3D* voice);
    static void RunVoice(Voice3D* voice, const Vector3& at);
    // Within display range and enabled.
    bool IsAwake();

    Vector3 startPosition;
    Quaternion startRotation;
    int startState = PARKING;
    PatrolPath patrolPath;
    bool startActive = true;
    int state = PARKING;
    float hitPoints = 0.0f;
    float timer = 0.0f;
    float driveSpeed = 20.0f;
    float targetDriveSpeed = 20.0f;
    float patrolPathPosition = 0.0f;
    int patrolPathIndex = -1;
    float angleY = NO_HEADING;
    bool isActive = true;
    int type = 0;
    RigidBody* body = nullptr;

private:
    const char* kindHint;
    int kindCount;
};
