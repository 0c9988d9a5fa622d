// How a soldier takes hits, dies into a ragdoll that vanishes after a while, leaves its power-up, returns to its
// start, and what it keeps in savegames.
#include "elements/AnimationControlForward.h"
#include "elements/EnemySoldier.h"
#include "elements/PowerUp.h"
#include "engine/MessageServer.h"
#include "engine/Random.h"
#include "engine/Serializer.h"
#include "game/BulletHitInfo.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "physics/HavokEngine.h"
#include "physics/RagdollTest.h"
#include "physics/RigidBody.h"
#include "platform/phys/Body.h"
#include "render/AnimatedClump.h"
#include "sound/SoundEngine.h"

#include <cstdio>

namespace
{

constexpr float SOLDIER_PI = 3.1415925f;
// A damage amount that doubles as a marker. Die compares against it exactly, so a caller must pass
// it to TakeDamage unscaled.
constexpr float RUN_OVER = 7777.0f;
constexpr int BLOOD = 3;
constexpr float BLOOD_SIZE = 0.2f;
constexpr float HEAD_STANDING = 1.5f;
constexpr float HEAD_KNEELING = 1.0f;
constexpr float HEAD_SHOT_FACTOR = 5.0f;
constexpr float PUSH_SCALE = 500.0f / 3.0f;
constexpr float DROP_HEIGHT = 0.7f;
constexpr float RAGDOLL_SECONDS = 10.0f;
constexpr float RAGDOLL_SECONDS_LEVEL6 = 1.0f;
constexpr float RAGDOLL_SECONDS_RUN_OVER = 0.3f;

// The data pointer is untyped and its meaning depends on the message: "warn soldier" carries a
// Vector3, "message" a C string and "boss dead" nothing.
void Broadcast(const char* name, const void* data)
{
    MessageServer* server = MessageServer::Instance();
    server->Send(MessageServer::BROADCAST, server->GetMessageId(name), data);
}

// The format needs exactly one %d for the variant number. With "enemy dies %d" and a draw of 2 the
// name becomes "enemy dies 3"; snprintf cuts names longer than 31 characters.
void PlayNumbered(const char* format, int count, const Vector3& position)
{
    char name[32];
    snprintf(name, sizeof(name), format, RandomInt(count) + 1);
    SoundEngine::Instance()->Play3D(name, &position);
}

Quaternion Qx(float angle)
{
    return Quaternion(angle, Vector3(1.0f, 0.0f, 0.0f));
}

Quaternion Qy(float angle)
{
    return Quaternion(angle, Vector3(0.0f, 1.0f, 0.0f));
}

} // namespace

float EnemySoldier::GetRagdollLimit() const
{
    if (runOver)
        return RAGDOLL_SECONDS_RUN_OVER;
    return levelNumber == 6 ? RAGDOLL_SECONDS_LEVEL6 : RAGDOLL_SECONDS;
}

void EnemySoldier::OnHit(const void* hitRecord)
{
    const BulletHitInfo& hit = *static_cast<const BulletHitInfo*>(hitRecord);
    ExplosionManager::Instance()->AddEffect(BLOOD, hit.point, BLOOD_SIZE);
    float height = hit.point.y - position.y;
    // Height is measured from the soldier's position, and the threshold follows the stance. A hit
    // at 1.2 is a head shot on a kneeling soldier but a body hit on a standing one; a lying
    // soldier has no head zone.
    bool headShot = state == KNEELING ? height >= HEAD_KNEELING : state != LYING && height >= HEAD_STANDING;
    TakeDamage(headShot ? hit.damage * HEAD_SHOT_FACTOR : hit.damage);
    // Checked after TakeDamage because a fatal hit creates the ragdoll there, so the killing
    // bullet also throws the body.
    if (ragdoll) {
        if (phys::Body* pelvis = ragdoll->GetRagdoll().FindBody("RagdollPelvis")) {
            pelvis->Activate();
            // The push uses the plain damage without the head shot factor: damage 30 gives 30 *
            // 500 / 3 = 5000 along a unit direction. The pelvis is activated first so that a
            // sleeping body reacts.
            EntityApplyForceAtPoint(pelvis, hit.direction * (hit.damage * PUSH_SCALE), hit.point);
        }
    }
    Alert();
}

// OnHit calls this even after a fatal hit, so a kill still warns the others. A boss is marked as
// alerted but not activated here.
void EnemySoldier::Alert()
{
    if (!IsBoss())
        Activate();
    alerted = true;
    Broadcast("warn soldier", &position);
}

void EnemySoldier::TakeDamage(float amount)
{
    // Friendly soldiers lose no hit points. The flag in the game limits the message to the first
    // such hit; with no current game it is sent on every hit.
    if (IsFriendly()) {
        GameWW2* game = GameWW2::Current();
        if (!game || !game->friendlyFire)
            Broadcast("message", "1600");
        if (game)
            game->friendlyFire = true;
        return;
    }
    hitPoints -= amount;
    // Exactly zero is still alive: 30 hit points minus 30 damage leaves the soldier standing, and
    // the next hit kills.
    if (hitPoints < 0.0f)
        Die(amount);
    // Die has already changed the state by now, so a fatal hit plays the death sound without a hit
    // sound over it. The timer keeps rapid fire from stacking hit sounds.
    if (state != DEAD && hitSoundTimer <= 0.0f) {
        PlayNumbered("enemy hit %d", 8, position);
        hitSoundTimer = 1.0f;
    }
}

void EnemySoldier::Die(float amount)
{
    runOver = amount == RUN_OVER;
    if (IsBoss())
        Broadcast("boss dead", nullptr);
    // Must be read before SetState overwrites it, since the ragdoll's pose and height depend on
    // the stance the soldier died in.
    int previousState = state;
    // A boss dies by playing animation 1 and gets no ragdoll. The others are put at the start of
    // animation 0 before PoseRagdoll hands the model over.
    if (IsBoss()) {
        model->SetAnimation(1);
        model->SetTime(0.0f);
        model->SetAnimationControl(new AnimationControlForward);
    } else {
        model->SetAnimation(0);
        model->SetTime(0.0f);
        model->SetAnimationControl(nullptr);
    }
    SetState(DEAD);
    statusFlags |= DESTROYED;
    PlayNumbered("enemy dies %d", 4, position);
    hitSoundTimer = 1.0f;
    if (!IsBoss())
        PoseRagdoll(previousState);
    // A negative powerUp means there is nothing to leave. SerializeState sets loading around its
    // Reset, so a death during that reset creates no extra power-up.
    if (powerUp >= 0 && !loading)
        Drop();
}

void EnemySoldier::PoseRagdoll(int previousState)
{
    // Replaces an existing ragdoll and restarts its time, so UpdateRagdoll grants the new one its
    // full duration.
    delete ragdoll;
    ragdoll = new RagdollTest;
    ragdollTime = 0.0f;
    int pose = previousState == LYING ? 2 : previousState == KNEELING ? 1 : 0;
    ragdoll->SetPose(model, pose, 0);
    if (previousState == LYING) {
        ragdoll->SetPosition(position + Vector3(0.0f, 0.3f, 0.0f));
        ragdoll->SetRotation(rotation);
    } else if (previousState == KNEELING) {
        ragdoll->SetPosition(position + Vector3(0.0f, 0.6f, 0.0f));
        // All stances but lying are tipped a quarter turn about X; kneeling adds a turn of -45
        // degrees about Y. The lift above the element position shrinks with the stance: 1.0, 0.6,
        // 0.3.
        ragdoll->SetRotation(Qy(-SOLDIER_PI / 4.0f) * rotation * Qx(-SOLDIER_PI / 2.0f));
    } else {
        ragdoll->SetPosition(position + Vector3(0.0f, 1.0f, 0.0f));
        ragdoll->SetRotation(rotation * Qx(-SOLDIER_PI / 2.0f));
    }
}

// Asked of the play state directly; without one (a pushed menu, the tools) nothing drops.
void EnemySoldier::Drop()
{
    GameWW2* game = GameWW2::Current();
    if (!game)
        return;
    int createElement = MessageServer::Instance()->GetMessageId("create element");
    // The reply to "create element" is the new element's pointer returned as a number, hence the
    // cast. The dynamic_cast below covers both a null reply and an element of another class.
    auto* element = reinterpret_cast<GameElement*>(game->OnMessage(createElement, "PowerUp"));
    auto* drop = dynamic_cast<PowerUp*>(element);
    if (!drop)
        return;
    drop->SetPosition(position + Vector3(0.0f, DROP_HEIGHT, 0.0f));
    drop->SetType(powerUp);
    drop->SetStatusFlags(drop->GetStatusFlags() | SPAWNED);
}

// Needs a ragdoll while time remains. The call that crosses the limit takes it out of the world,
// and later calls return at the top, so removal happens once. With limit 0.3 and steps of 0.25,
// the second call reaches 0.5 and removes it.
void EnemySoldier::UpdateRagdoll(float dt)
{
    float limit = GetRagdollLimit();
    if (ragdollTime >= limit)
        return;
    ragdoll->ApplyToClump(model, dt);
    ragdoll->Update(dt);
    model->Update(dt);
    ragdollTime += dt;
    if (ragdollTime >= limit)
        ragdoll->RemoveFromWorld();
}

void EnemySoldier::PushRagdoll(const Vector3& velocity)
{
    if (!ragdoll)
        return;
    for (const Ragdoll::Part& part : ragdoll->GetRagdoll().GetParts()) {
        // Parts already taken out of the world by UpdateRagdoll must not be activated; they still
        // receive the velocity.
        if (part.body->GetWorld() && !part.body->IsActive())
            part.body->Activate();
        EntitySetLinearVelocity(part.body, velocity);
    }
}

// The old ragdoll goes before the start state is entered, so a soldier that explodes at its start keeps the
// new one; a soldier dead after it leaves its body out of the world, where it would stop bullets unseen.
void EnemySoldier::Reset()
{
    GameElement::Reset();
    position = startPosition;
    rotation = startRotation;
    currentSpread = shootingSpread;
    isActive = startActive;
    lastPlayerPosition = Vector3();
    alerted = false;
    if (IsBoss())
        hitPoints = 1.0f;
    else if (IsCutsceneFigure())
        hitPoints = 30.0f;
    else
        hitPoints = GameSettings::Instance()->GetSoldierHitPoints(soldierType);
    delete ragdoll;
    ragdoll = nullptr;
    SetState(IsCutsceneFigure() ? CUTSCENE_POSE : startState);
    model->SetPosition(startPosition);
    model->SetRotation(startRotation);
    // The body may have left the world with an earlier death, so a soldier that starts alive needs
    // it added again.
    if (state != DEAD)
        HavokEngine::Instance()->AddRigidBody(body);
    PlaceBody();
    body->SetRotation(startRotation);
    body->SetAngularVelocity(Vector3());
    body->SetLinearVelocity(Vector3());
    patrolPathPosition = 0.0f;
    patrolPath.SetSnapToGround(onGround);
}

void EnemySoldier::SerializeState(Serializer* serializer, const char* name)
{
    bool reading = serializer->IsReading();
    if (reading) {
        // Loading begins from the start state, so whatever is not saved has a known value. A
        // ragdoll made by that reset is dropped again, because the saved state may be a living
        // one.
        loading = true;
        Reset();
        loading = false;
        delete ragdoll;
        ragdoll = nullptr;
    }
    serializer->BeginSection("EnemySoldier", name);
    GameElement::SerializeState(serializer, name);
    serializer->Value("position", &position);
    serializer->Value("rotation", &rotation);
    serializer->Value("state", &state);
    serializer->Value("subState", &subState);
    serializer->Value("nextState", &nextState);
    serializer->Value("isVisible", &isVisible);
    serializer->Value("isActive", &isActive);
    serializer->Value("hitPoints", &hitPoints);
    serializer->Value("angleY", &angleY);
    serializer->Value("attackingTimer", &attackingTimer);
    serializer->Value("animDestTime", &animDestTime);
    serializer->Value("patrolPathPosition", &patrolPathPosition);
    serializer->Value("shotDelay", &shotDelay);
    serializer->Value("lastState", &lastState);
    serializer->Value("lastState", &bodyOffset);
    Vector3 physicsPosition = body->GetPosition() - bodyOffset;
    // The same Value calls serve both directions, so the body's values go through locals: taken
    // from the body here and, when reading, handed back to it below.
    Quaternion physicsRotation = body->GetRotation();
    Vector3 linearVelocity = body->GetLinearVelocity();
    Vector3 angularVelocity = body->GetAngularVelocity();
    serializer->Value("physics position", &physicsPosition);
    serializer->Value("physics rotation", &physicsRotation);
    serializer->Value("linear velocity", &linearVelocity);
    serializer->Value("angular velocity", &angularVelocity);
    if (reading) {
        // The box keeps standing on the element position with the offset read.
        SetBodyHeight(bodyOffset.y * 2.0f);
        body->SetRotation(physicsRotation);
        body->SetPosition(physicsPosition + bodyOffset);
        body->SetLinearVelocity(linearVelocity);
        body->SetAngularVelocity(angularVelocity);
        // Reset added the body if the start state was alive; a soldier saved as dead must not keep
        // it in the world.
        if (state == DEAD)
            HavokEngine::Instance()->RemoveRigidBody(body);
    }
    serializer->EndSection();
}
