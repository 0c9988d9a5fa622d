#pragma once

#include "elements/PatrolPath.h"
#include "engine/GameElement.h"

class AnimatedClump;
class RagdollTest;
class RigidBody;
namespace phys
{
class BoxShape;
}

// The computer-controlled infantryman of 44 types: eight factions of five weapon kinds (types 0 to 19 the
// enemy, 20 to 39 friends), three cut-scene figures (friends too) and the boss. Soldiers of a type share one
// loaded model and one copy of each animation; each soldier animates a clone of its own from its first update
// in display range, stands on a physics box, spots, fights and dies as a ragdoll that drops its power-up.
class EnemySoldier : public GameElement
{
public:
    enum State {
        STANDING = 0,
        KNEELING = 1,
        LYING = 2,
        PATROL_WALK = 3,
        PATROL_RUN = 4,
        DEAD = 5,
        ATTACKING = 6,
        EXPLODE = 7,
        THROWING = 100,
        GETTING_DOWN = 150,
        CUTSCENE_POSE = 200
    };
    enum Kind { SMG, MG, SNIPER, GRENADE, BAZOOKA, SPECIAL };
    static constexpr int TYPE_COUNT = 44;
    static constexpr int BOSS = 43;
    static constexpr float WARN_DISTANCE = 8.0f;
    static constexpr float BULLET_SPEED = 80.0f;
    static constexpr float BULLET_LIFETIME = 0.6f;
    static constexpr float ROCKET_SPEED = 50.0f;
    static constexpr float ROCKET_LIFETIME = 2.0f;
    static constexpr float GRENADE_FUSE = 3.0f;

    // A shot as the soldier hands it to the projectile pool: where it leaves, its unit direction, its speed and
    // its lifetime (a grenade's fuse).
    struct Shot {
        Vector3 origin;
        Vector3 direction;
        float speed = 0.0f;
        float lifetime = 0.0f;
    };

    EnemySoldier();
    ~EnemySoldier() override;
    EnemySoldier(const EnemySoldier&) = delete;
    EnemySoldier& operator=(const EnemySoldier&) = delete;

    const char* GetClassName() const override { return "EnemySoldier"; }
    void Serialize(Serializer* serializer, const char* name) override;
    // Moves the start position and every patrol point by the same offset, then resets.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    void Reset() override;
    // Reading resets first without a drop and restores the state as saved, without entering it.
    void SerializeState(Serializer* serializer, const char* name) override;
    const Vector3& GetStartPosition() const { return startPosition; }
    const Quaternion& GetStartRotation() const { return startRotation; }
    // Always 0.
    intptr_t OnMessage(int message, const void* data) override;

    // The shared model of the type exists and the soldier shows a fresh placeholder until it is bound.
    void LoadModel();
    void LoadAnimations();
    void SetBodyHeight(float height);
    void SetState(int newState);
    bool CanSeePlayer();
    void Activate();
    void PlaceBody();
    // Hit points below zero kill; friendly types take nothing and tell the player once per play state.
    void TakeDamage(float amount);

    int GetType() const { return soldierType; }
    void SetType(int type) { soldierType = type; }
    Kind GetKind() const;
    bool IsFriendly() const { return soldierType >= 20 && soldierType <= 42; }
    int GetState() const { return state; }
    int GetSubState() const { return subState; }
    void SetStartState(int newStartState) { startState = newStartState; }
    void SetStartActive(bool active) { startActive = active; }
    void SetPatrolEnd(int end) { patrolEnd = end; }
    void SetShootingDistance(float distance) { shootingDistance = distance; }
    float GetShootingDistance() const { return shootingDistance; }
    void SetActivationDistance(float distance) { activationDistance = distance; }
    void SetOnGround(bool ground) { onGround = ground; }
    int GetPowerUp() const { return powerUp; }
    void SetPowerUp(int kind) { powerUp = kind; }
    bool IsActive() const { return isActive; }
    bool IsAlerted() const { return alerted; }
    float GetHitPoints() const { return hitPoints; }
    float GetPatrolPathPosition() const { return patrolPathPosition; }
    float GetShotDelay() const { return shotDelay; }
    float GetCurrentSpread() const { return currentSpread; }
    const Vector3& GetBodyOffset() const { return bodyOffset; }
    PatrolPath& GetPatrolPath() { return patrolPath; }
    const Shot& GetLastShot() const { return lastShot; }
    AnimatedClump* GetModel() const { return model; }
    bool IsModelBound() const { return modelBound; }
    RigidBody* GetBody() const { return body; }
    RagdollTest* GetRagdoll() const { return ragdoll; }
    float GetRagdollTime() const { return ragdollTime; }
    // 10 s; 1 s in level 6; 0.3 s after being run over.
    float GetRagdollLimit() const;

    // The shared data, for tests: the number of live soldiers and whether a type's model is loaded.
    static int GetSoldierCount();
    static AnimatedClump* GetSharedModel(int type);
    static int GetCachedAnimationCount();

private:
    bool IsBoss() const { return soldierType == BOSS; }
    bool IsCutsceneFigure() const { return soldierType >= 40 && soldierType <= 42; }
    void CreateBody();
    void BindModel();
    // The stance's time on animation 1: kneeling at 0.7 s (the bazooka kind at the end), lying at the end.
    float KneelingTime();
    // Behaviour steps.
    void Watch(float dt);
    void Fight(float dt);
    void Patrol(float dt);
    void Attack(float dt);
    void Throw();
    void GetDown(float dt);
    void FaceThePlayer();
    void FollowBody(float dt);
    void WakeWhenPlayerNear();
    void StartLooping(int animation);
    void StartOnce(int animation);
    void HoldPose(int animation, float time);
    // Damage and death.
    void OnHit(const void* hitRecord);
    void Alert();
    void Die(float amount);
    void PoseRagdoll(int previousState);
    void Drop();
    void UpdateRagdoll(float dt);
    void PushRagdoll(const Vector3& velocity);
    // Weapons.
    void UpdateAimError();
    Vector3 Muzzle(bool rocket) const;
    Vector3 AimAt(const Vector3& muzzle, const Vector3& target) const;
    void FireBullet();
    void FireRocket();
    void ThrowGrenade();

    int soldierType = 0;
    int startState = STANDING;
    Vector3 startPosition;
    Quaternion startRotation;
    bool startActive = true;
    int patrolEnd = STANDING;
    float shootingDistance = 20.0f;
    float shootingSpread = 5.0f;
    float activationDistance = 25.0f;
    bool doesAttack = true;
    bool onGround = true;
    int powerUp = -1;
    float walkSpeed = 0.7f;
    float runSpeed = 3.0f;
    PatrolPath patrolPath;
    int state = STANDING;
    int subState = 0;
    int nextState = -1;
    bool isVisible = true;
    bool isActive = true;
    float hitPoints = 20.0f;
    float angleY = 0.0f;
    float attackingTimer = 0.0f;
    float animDestTime = 0.0f;
    float patrolPathPosition = 0.0f;
    float shotDelay = 0.0f;
    int lastState = -1;
    float currentSpread = 0.0f;
    Vector3 lastPlayerPosition;
    bool modelBound = false;
    AnimatedClump* model = nullptr;
    RigidBody* body = nullptr;
    phys::BoxShape* bodyShape = nullptr;
    RagdollTest* ragdoll = nullptr;
    float ragdollTime = 0.0f;
    bool alerted = false;
    float hitSoundTimer = 0.0f;
    float shoutTimer = 0.0f;
    Vector3 bodyOffset{0.0f, 0.9f, 0.0f};
    int levelNumber = 0;
    bool runOver = false;
    Shot lastShot;
    // While a savegame is read the reset replays no death: the saved drop comes back from its own block. The
    // same while the settings listing resets before its values are read.
    bool loading = false;
};
