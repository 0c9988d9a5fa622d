// What a soldier does each frame: its states, spotting the player, patrolling, getting down, fighting from a
// stance, charging, waking, and the messages it takes.
#include "elements/AnimationControlForward.h"
#include "elements/AnimationControlLooping.h"
#include "elements/EnemySoldier.h"
#include "engine/MathConstants.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "physics/HavokEngine.h"
#include "physics/RagdollTest.h"
#include "physics/Raycaster.h"
#include "physics/RigidBody.h"
#include "render/AnimatedClump.h"
#include "render/DebugDisplay.h"
#include "sound/SoundEngine.h"

#include "engine/Angles.h"

#include <cmath>
#include <cstdio>

namespace
{

// These ids are looked up once at program start; the rarer messages are looked up by name when
// they are needed.
const int RESET_GAME = MessageServer::Instance()->GetMessageId("resetgame");
const int ACTIVATE = MessageServer::Instance()->GetMessageId("activate");
const int ACTIVATE_GROUP = MessageServer::Instance()->GetMessageId("activate group");
const int DAMAGE = MessageServer::Instance()->GetMessageId("damage");
const int WARN_SOLDIER = MessageServer::Instance()->GetMessageId("warn soldier");
const int BULLET_HIT = MessageServer::Instance()->GetMessageId("bullet hit");

constexpr float SOLDIER_PI = 3.1415925f;
constexpr float KNEELING_POSE = 0.7f;
constexpr float KNEELING_HEIGHT = 1.3f;
constexpr float LYING_HEIGHT = 0.7f;
constexpr float THROW_TIME = 0.45f;
constexpr float HEADING_RATE = 0.02f;
constexpr float CHARGE_CLOSE = 10.0f;
constexpr float CHARGE_SECONDS = 3.0f;
constexpr float FIRE_SECONDS = 2.0f;
constexpr float LEVEL3_RANGE = 30.0f;
constexpr uint32_t SIGHT_LINE = 0xFFFFFFFF;
constexpr float EXPLODE_RADIUS = 10.0f;
constexpr float EXPLODE_STRENGTH = 400.0f;
constexpr int GROUND_EXPLOSION = 4;
constexpr float EXPLODE_EFFECT_SIZE = 4.5f;

int MessageId(const char* name)
{
    return MessageServer::Instance()->GetMessageId(name);
}

void Broadcast(const char* name, const void* data)
{
    MessageServer::Instance()->Send(MessageServer::BROADCAST, MessageId(name), data);
}

// A decimal text, or false for null data and a text that is no number.
bool ReadNumber(const void* data, int& number)
{
    return data && sscanf(static_cast<const char*>(data), "%d", &number) == 1;
}

// A turn about the vertical axis, with the angle in radians.
Quaternion Heading(float angle)
{
    return Quaternion(angle, VECTOR3_Y);
}

} // namespace

// The bazooka kind's value is the length of the animation now selected, so animation 1 has to be
// set before this is called.
float EnemySoldier::KneelingTime()
{
    return GetKind() == BAZOOKA ? model->GetDuration() : KNEELING_POSE;
}

// Does not rewind, unlike StartOnce.
void EnemySoldier::StartLooping(int animation)
{
    model->SetAnimation(animation);
    model->SetAnimationControl(new AnimationControlLooping);
}

void EnemySoldier::StartOnce(int animation)
{
    model->SetAnimation(animation);
    model->SetTime(0.0f);
    model->SetAnimationControl(new AnimationControlForward);
}

// Without a control nothing advances the animation, so the model stays at the given time until
// someone sets another.
void EnemySoldier::HoldPose(int animation, float time)
{
    model->SetAnimation(animation);
    model->SetAnimationControl(nullptr);
    model->SetTime(time);
}

// Does the work of entering a state and records the new state only at the end, so inside the
// switch the member still holds the state being left. A value without a case is recorded with no
// further effect.
void EnemySoldier::SetState(int newState)
{
    switch (newState) {
    case STANDING:
        HoldPose(1, 0.0f);
        PlaceBody();
        // A resting body is put to sleep. The per-frame steps take a body that is awake again as
        // one that was moved and put it back in place.
        body->Deactivate();
        break;
    case KNEELING:
        HoldPose(1, 0.0f);
        model->SetTime(KneelingTime());
        PlaceBody();
        body->Deactivate();
        SetBodyHeight(KNEELING_HEIGHT);
        break;
    case LYING:
        HoldPose(1, 0.0f);
        model->SetTime(model->GetDuration());
        PlaceBody();
        body->Deactivate();
        SetBodyHeight(LYING_HEIGHT);
        break;
    case PATROL_WALK:
    case PATROL_RUN:
        // A patroller that is not yet active stands still; Activate starts the walk or run later.
        if (isActive)
            StartLooping(newState == PATROL_WALK ? 0 : 2);
        else
            HoldPose(1, 0.0f);
        break;
    case DEAD:
        // The body only leaves the world; the object stays alive until the destructor deletes it.
        HavokEngine::Instance()->RemoveRigidBody(body);
        break;
    case ATTACKING:
        HoldPose(3, 0.0f);
        subState = 0;
        attackingTimer = 0.0f;
        break;
    case EXPLODE:
        TakeDamage(9999.0f);
        ExplosionManager::Instance()->Blast(position, EXPLODE_RADIUS, EXPLODE_STRENGTH);
        ExplosionManager::Instance()->AddEffect(GROUND_EXPLOSION, position + Vector3(0.0f, 2.25f, 0.0f),
                                                EXPLODE_EFFECT_SIZE);
        SoundEngine::Instance()->Play3D("explosion limonka", &position);
        // A friend survives the blast but ends dead all the same: its body leaves the world too.
        if (state != DEAD)
            SetState(DEAD);
        // Leaves without reaching the assignment below, which would replace DEAD by EXPLODE.
        return;
    case THROWING:
        // Remembers the stance to return to; Throw goes back to it when the animation ends.
        lastState = state;
        StartOnce(0);
        break;
    case GETTING_DOWN:
        model->SetAnimation(1);
        // The caller sets nextState beforehand. Kneeling stops the lying-down animation partway,
        // at 0.7 s for kinds other than the bazooka, while lying plays it to the end.
        animDestTime = nextState == KNEELING ? KneelingTime() : model->GetDuration();
        model->SetAnimationControl(nullptr);
        model->SetTime(0.0f);
        PlaceBody();
        body->Deactivate();
        break;
    case CUTSCENE_POSE:
        HoldPose(0, 0.0f);
        break;
    default:
        break;
    }
    state = newState;
}

// Runs one frame: the ragdoll alone if there is one, otherwise the step of the current state or
// the wait for the player, and then the model follows the body. Out of display range nothing runs,
// so timers and patrols stand still as well.
void EnemySoldier::Update(float dt)
{
    if (!IsInDisplayRange(1.0f))
        return;
    // Has to come before the steps below, which read durations and times from the real animations.
    if (!modelBound)
        BindModel();
    if (hitSoundTimer >= 0.0f)
        hitSoundTimer -= dt;
    if (ragdoll) {
        UpdateRagdoll(dt);
        return;
    }
    // A dead boss carries on to FollowBody, so its model keeps being updated. The switch has no
    // step for DEAD.
    if (state == DEAD && !IsBoss())
        return;
    if (isActive) {
        switch (state) {
        case STANDING:
            Watch(dt);
            break;
        case KNEELING:
            model->SetTime(KneelingTime());
            Watch(dt);
            break;
        case LYING:
            model->SetTime(model->GetDuration());
            Watch(dt);
            break;
        case PATROL_WALK:
        case PATROL_RUN:
            Patrol(dt);
            break;
        case ATTACKING:
            Attack(dt);
            break;
        case THROWING:
            Throw();
            break;
        case GETTING_DOWN:
            GetDown(dt);
            break;
        case CUTSCENE_POSE:
            if (body->IsActive()) {
                PlaceBody();
                body->SetRotation(startRotation);
            }
            break;
        default:
            break;
        }
    } else {
        WakeWhenPlayerNear();
    }
    // Comes last so that the model shows the pose the state's step has just given the body.
    FollowBody(dt);
}

void EnemySoldier::WakeWhenPlayerNear()
{
    if (body->IsActive()) {
        PlaceBody();
        body->SetRotation(startRotation);
    }
    if (Player::Instance()->DistanceTo(position) >= activationDistance)
        return;
    // The timer is shared with other sounds of this soldier, so a recent one suppresses the call.
    // The soldier wakes either way.
    if (hitSoundTimer <= 0.0f) {
        char name[32];
        snprintf(name, sizeof(name), "player detected %d", RandomInt(15) + 1);
        SoundEngine::Instance()->Play3D(name, &position);
        hitSoundTimer = 1.0f;
    }
    Activate();
}

void EnemySoldier::FollowBody(float dt)
{
    rotation = body->GetRotation();
    // Undoes the offset PlaceBody adds: a box centre at height 0.9 with an offset of 0.9 puts the
    // feet at 0.
    position = body->GetPosition() - bodyOffset;
    model->SetPosition(position);
    model->SetRotation(rotation);
    model->Update(dt);
}

void EnemySoldier::Throw()
{
    if (body->IsActive())
        PlaceBody();
    // Fight enters the throw with a negative delay, which here means that the grenade is still in
    // hand. Setting a new delay keeps the same animation from throwing twice. With a base of 2 s,
    // a random draw of 0.5 gives 2 * 1.1 = 2.2 s.
    if (shotDelay < 0.0f && model->GetTime() > THROW_TIME) {
        shotDelay = GameSettings::Instance()->GetSoldierShotDelay(soldierType) * (1.0f + 0.2f * RandomSigned());
        ThrowGrenade();
    }
    FaceThePlayer();
    if (model->IsAnimationFinished()) {
        model->SetTime(0.0f);
        model->SetAnimationControl(nullptr);
        SetState(lastState);
    }
}

void EnemySoldier::GetDown(float dt)
{
    // The state runs without an animation control, so the time is moved on by hand.
    float t = model->GetTime() + dt;
    if (t >= animDestTime) {
        SetState(nextState);
        // Cuts off the overshoot: a kneeling soldier at 0.69 s with a step of 0.02 s would reach
        // 0.71 and is held at 0.7.
        t = animDestTime;
    }
    model->SetTime(t);
    // A soldier can spot the player and open fire before the stance is reached.
    Watch(dt);
    if (body->IsActive())
        PlaceBody();
}

void EnemySoldier::FaceThePlayer()
{
    Vector3 d = *Player::Instance()->GetPosition() - position;
    // Heading 0 looks along +z, and a player straight along +x gives atan2(3, 0), about 1.57. The
    // difference in height is ignored.
    body->SetRotation(Heading(std::atan2(d.x, d.z)));
}

// The common step of the stances. subState 0 looks for the player, 1 has just spotted him and
// still has to aim, 2 is firing.
void EnemySoldier::Watch(float dt)
{
    if (!(statusFlags & ENABLED))
        return;
    if (body->IsActive())
        PlaceBody();
    FaceThePlayer();
    // Grenadiers skip the aiming step, because it would ask for animation 3, which they do not
    // have.
    if (subState == 0 && CanSeePlayer())
        subState = GetKind() == GRENADE ? 2 : 1;
    if (subState == 1 || subState == 2)
        Fight(dt);
}

void EnemySoldier::Fight(float dt)
{
    if (shoutTimer >= 0.0f)
        shoutTimer -= dt;
    if (shoutTimer <= 0.0f) {
        char name[32];
        snprintf(name, sizeof(name), "enemy shouts %d", RandomInt(6) + 1);
        SoundEngine::Instance()->Play3D(name, &position);
        shoutTimer = 3.0f + 3.0f * RandomFloat();
    }
    if (subState == 1) {
        // Only a standing soldier plays the aiming animation; the kneeling and lying ones keep
        // their pose.
        if (state == STANDING && model->GetAnimationIndex() != 3)
            StartOnce(3);
        subState = 2;
    }
    // Runs down only while fighting, so a soldier who loses sight of the player resumes with the
    // delay that was left.
    shotDelay -= dt;
    if (shotDelay >= 0.0f)
        return;
    if (GetKind() == GRENADE) {
        // The delay is left negative on purpose, as Throw waits for that sign before it lets go of
        // the grenade.
        SetState(THROWING);
        subState = 0;
        return;
    }
    if (GetKind() == BAZOOKA)
        FireRocket();
    else
        FireBullet();
    shotDelay = GameSettings::Instance()->GetSoldierShotDelay(soldierType) * (1.0f + 0.2f * RandomSigned());
    // Sight is checked again only after a shot. Until then the soldier keeps firing at a player
    // who has taken cover; afterwards he goes back to looking, or to charging when in ATTACKING.
    if (!CanSeePlayer())
        subState = 0;
}

bool EnemySoldier::CanSeePlayer()
{
    // Neither the friends nor the boss ever spot the player.
    if (soldierType >= 20)
        return false;
    // A shooting distance of 20 grows to 60 once the soldier is alerted; in level 3 it is then cut
    // to 30.
    float range = shootingDistance * (alerted ? 3.0f : 1.0f);
    if (levelNumber == 3 && range >= LEVEL3_RANGE)
        range = LEVEL3_RANGE;
    Player* player = Player::Instance();
    if (player->DistanceTo(position) >= range)
        return false;
    float eyeHeight = state == KNEELING ? 1.1f : state == LYING ? 0.2f : 1.6f;
    Vector3 eye = position + Vector3(0.0f, eyeHeight, 0.0f);
    // Both ends of the line are shifted at random on each call, so two calls in the same situation
    // can differ and a partly covered player may be spotted after a few tries.
    eye.x += 0.2f * RandomSigned();
    eye.y += 0.2f * RandomSigned();
    eye.z += 0.2f * RandomSigned();
    // The aim point starts 1.5 below the player's position and is raised at random: a draw of 0.5
    // adds 0.7 and leaves it 0.8 below.
    Vector3 target = *player->GetPosition() - Vector3(0.0f, 1.5f, 0.0f);
    target.x += 0.2f * RandomSigned();
    target.y += 1.4f * RandomFloat();
    target.z += 0.2f * RandomSigned();
    DebugDisplay* debug = DebugDisplay::Instance();
    if (debug->SetGroup("Enemy shooting"))
        debug->DrawLine(eye, target, SIGHT_LINE);
    return player->LineOfSight(eye, target);
}

void EnemySoldier::Patrol(float dt)
{
    if (CanSeePlayer()) {
        if (patrolEnd == KNEELING || patrolEnd == LYING) {
            // Must be set before SetState, which derives the end time of the animation from it.
            nextState = patrolEnd;
            SetState(GETTING_DOWN);
        } else {
            SetState(STANDING);
        }
        subState = 0;
        return;
    }
    patrolPathPosition += dt * (state == PATROL_WALK ? walkSpeed : runSpeed);
    float total = patrolPath.GetTotalLength();
    if (patrolPathPosition >= total) {
        if (patrolEnd == PATROL_WALK || patrolEnd == PATROL_RUN) {
            // A looping patrol carries the excess over: 10.2 on a path of length 10 goes on at
            // 0.2.
            patrolPathPosition -= total;
        } else {
            // Stays just short of the end, since a position equal to the total would be sent back
            // to the start further down.
            patrolPathPosition = total - 0.0001f;
            // Goes out once per arrival, because in this branch the end state differs from the
            // patrol state and the change below ends the patrol.
            if (IsBoss())
                Broadcast("boss car", nullptr);
        }
        if (patrolEnd != state) {
            nextState = patrolEnd;
            SetState(patrolEnd == KNEELING || patrolEnd == LYING ? GETTING_DOWN : patrolEnd);
        }
    }
    // Also catches a path of length 0, where the step above leaves -0.0001.
    if (patrolPathPosition < 0.0f || patrolPathPosition >= total)
        patrolPathPosition = 0.0f;
    Vector3 direction;
    patrolPath.PositionAt(patrolPathPosition, position, direction);
    // Walking along +x gives 0 - 1.57, and the minus sign in the next line turns that into a
    // heading of 1.57, the same as FaceThePlayer would use.
    angleY = LerpAngle(angleY, std::atan2(direction.z, direction.x) - SOLDIER_PI / 2.0f, HEADING_RATE);
    body->SetRotation(Heading(-angleY));
    PlaceBody();
}

// Alternates between charging (subState 0) and firing (subState 2). The charge ends within 10
// units of the player or after 3 s; firing lasts 2 s. At a run speed of 3, a soldier 25 units from
// a player who stands still stops to fire at about 16.
void EnemySoldier::Attack(float dt)
{
    Vector3 d = *Player::Instance()->GetPosition() - position;
    // The length has to be taken before the vector is normalized.
    float distance = d.Length();
    d.Normalize();
    attackingTimer += dt;
    if (subState == 0) {
        if (distance <= CHARGE_CLOSE) {
            subState = 2;
            attackingTimer = 0.0f;
        } else {
            position += d * (dt * runSpeed);
            if (attackingTimer > CHARGE_SECONDS) {
                subState = 2;
                attackingTimer = 0.0f;
            }
        }
    } else if (subState == 2) {
        Fight(dt);
        if (attackingTimer > FIRE_SECONDS) {
            subState = 0;
            attackingTimer = 0.0f;
        }
    }
    angleY = LerpAngle(angleY, std::atan2(d.x, d.z), HEADING_RATE);
    body->SetRotation(Heading(angleY));
    body->SetPosition(position + bodyOffset);
    PlaceBody();
}

// Works from the soldier's own position and not the body's, which is why calling it undoes a push.
void EnemySoldier::PlaceBody()
{
    if (!onGround) {
        body->SetPosition(position + bodyOffset);
        return;
    }
    Vector3 from = position + Vector3(0.0f, 5.0f, 0.0f);
    Vector3 to = position + Vector3(0.0f, -100.0f, 0.0f);
    float fraction = Raycaster::Instance()->IntersectRenderWorld(from, to);
    // The fraction runs along the 105-unit line: ground level with the feet lies at 5 / 105, about
    // 0.048. A negative value means nothing was hit, and the soldier keeps his height.
    Vector3 ground = fraction >= 0.0f ? from + (to - from) * fraction : position;
    body->SetPosition(ground + bodyOffset);
}

void EnemySoldier::Activate()
{
    // Repeated calls do nothing, so a patroller's animation is not started anew by each warning.
    if (isActive)
        return;
    isActive = true;
    isVisible = true;
    if (state == PATROL_WALK)
        StartLooping(0);
    else if (state == PATROL_RUN)
        StartLooping(2);
}

void EnemySoldier::Render()
{
    if (!IsInDisplayRange(1.0f) || !(statusFlags & VISIBLE) || !isVisible)
        return;
    if (ragdoll) {
        // Past the limit the ragdoll is no longer drawn, though it still exists.
        if (ragdollTime < GetRagdollLimit())
            model->Render();
        return;
    }
    if (state == DEAD && !IsBoss())
        return;
    model->Render();
}

intptr_t EnemySoldier::OnMessage(int message, const void* data)
{
    // Handled ahead of the check for DEAD, since it is the dead soldier that has a ragdoll to
    // push.
    if (message == MessageId("set linear velocity") && data)
        PushRagdoll(*static_cast<const Vector3*>(data));
    if (state == DEAD)
        return 0;
    GameElement::OnMessage(message, data);
    int number = 0;
    if (message == RESET_GAME) {
        Reset();
    } else if (message == ACTIVATE) {
        Activate();
    } else if (message == ACTIVATE_GROUP) {
        if (ReadNumber(data, number) && number == group)
            Activate();
    } else if (message == BULLET_HIT) {
        if (data)
            OnHit(data);
    } else if (message == DAMAGE) {
        if (data) {
            TakeDamage(*static_cast<const float*>(data));
            Alert();
        }
    } else if (message == WARN_SOLDIER) {
        // A warning carries a position; soldiers less than 8 units from it wake up and from then
        // on see three times as far.
        if (data && (*static_cast<const Vector3*>(data) - position).Length() < WARN_DISTANCE) {
            Activate();
            alerted = true;
        }
    } else if (message == MessageId("cutscene")) {
        // The text names a scene from 1 to 3, which belong to types 40 to 42: type 41 answers to
        // "2".
        if (IsCutsceneFigure() && ReadNumber(data, number) && number == soldierType - 39)
            model->SetAnimationControl(new AnimationControlLooping);
    } else if (message == MessageId("cutscene end")) {
        if (IsCutsceneFigure()) {
            model->SetAnimationControl(nullptr);
            model->SetTime(0.0f);
        }
    } else if (message == MessageId("boss panic")) {
        if (IsBoss() && state == PATROL_WALK)
            SetState(PATROL_RUN);
    }
    return 0;
}
