// The soldier's shots: bullets from the SMG, MG and sniper kinds, rockets from the bazooka kind, stick grenades
// from the grenadier. Each leaves from the muzzle of the stance and aims at the player with an error that
// shrinks while the player stands still.
#include "elements/EnemySoldier.h"
#include "engine/Random.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "render/AnimatedClump.h"
#include "sound/SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float SPREAD_SCALE = 0.00025f;
constexpr float SPREAD_SHRINK = 0.6f;
constexpr float SOLDIER_PI = 3.1415925f;
constexpr float MUZZLE_FLASH_SIZE = 0.5f;
constexpr int LAUNCH_BLAST = 0; // the large explosion sheet
constexpr float LAUNCH_BLAST_SIZE = 0.25f;
constexpr int STICK_GRENADE = 1;
const char* const SHOT_SOUNDS[3] = {"enemy shoot smg", "enemy shoot mg", "enemy shoot sniper"};

} // namespace

// Compares the player's position with the one at the previous shot, so it must run before the shot
// stores the new one. A spread of 100 goes to 60, 36, 21.6 while the player stays within one unit,
// then jumps back to shootingSpread.
void EnemySoldier::UpdateAimError()
{
    if ((*Player::Instance()->GetPosition() - lastPlayerPosition).Length() >= 1.0f)
        currentSpread = shootingSpread;
    else
        currentSpread *= SPREAD_SHRINK;
}

// Rockets have no lying muzzle.
Vector3 EnemySoldier::Muzzle(bool rocket) const
{
    int stance = state == KNEELING           ? GameSettings::MuzzleOffsets::KNEELING
                 : state == LYING && !rocket ? GameSettings::MuzzleOffsets::LYING
                                             : GameSettings::MuzzleOffsets::STANDING;
    // The offset is in the soldier's own space, so it is turned with the soldier before being
    // added.
    return position + rotation.Rotate(GameSettings::Instance()->muzzleOffsets.Get(stance, soldierType));
}

// Normalizing first makes the error an angle that doesn't depend on distance; the second time
// restores unit length. A spread of 400 scales the random offset on each axis by 0.1.
Vector3 EnemySoldier::AimAt(const Vector3& muzzle, const Vector3& target) const
{
    Vector3 direction = target - muzzle;
    direction.Normalize();
    float error = currentSpread * SPREAD_SCALE;
    direction.x += RandomSigned() * error;
    direction.y += RandomSigned() * error;
    direction.z += RandomSigned() * error;
    direction.Normalize();
    return direction;
}

void EnemySoldier::FireBullet()
{
    UpdateAimError();
    Vector3 muzzle = Muzzle(false);
    // Kinds above 2 fall back to the last sound instead of reading past the array.
    SoundEngine::Instance()->Play3D(SHOT_SOUNDS[std::clamp(int(GetKind()), 0, 2)], &position);
    Vector3 player = *Player::Instance()->GetPosition();
    // AimAt draws random numbers, so its result is kept and reused for the projectile; a second
    // call would give another direction.
    lastShot = {muzzle, AimAt(muzzle, player), BULLET_SPEED, BULLET_LIFETIME};
    ProjectileInfo info;
    info.muzzlePosition = muzzle;
    info.muzzleDirection = lastShot.direction;
    info.speed = BULLET_SPEED;
    info.lifetime = BULLET_LIFETIME;
    info.damage = GameSettings::Instance()->GetSoldierDamage(soldierType);
    info.shooter = this;
    ProjectileManager::Instance()->AddBullet(info);
    ExplosionManager::Instance()->AddMuzzleFlash(muzzle, MUZZLE_FLASH_SIZE);
    lastPlayerPosition = player;
}

void EnemySoldier::FireRocket()
{
    UpdateAimError();
    Vector3 muzzle = Muzzle(true);
    Vector3 player = *Player::Instance()->GetPosition();
    // Rockets aim 0.2 below the player's position, while bullets aim straight at it.
    lastShot = {muzzle, AimAt(muzzle, player - Vector3(0.0f, 0.2f, 0.0f)), ROCKET_SPEED, ROCKET_LIFETIME};
    ProjectileInfo info;
    info.muzzlePosition = muzzle;
    info.muzzleDirection = lastShot.direction;
    info.speed = ROCKET_SPEED;
    info.lifetime = ROCKET_LIFETIME;
    info.damage = GameSettings::Instance()->GetSoldierDamage(soldierType);
    info.shooter = this;
    ProjectileManager::Instance()->AddRocket(info);
    ExplosionManager::Instance()->AddEffect(LAUNCH_BLAST, muzzle, LAUNCH_BLAST_SIZE);
    lastPlayerPosition = player;
}

// Throws along the model's facing without using currentSpread, so the model must already be turned
// to the player.
void EnemySoldier::ThrowGrenade()
{
    Quaternion r = *model->GetRotation();
    Vector3 p = *model->GetPosition();
    float distance = Player::Instance()->DistanceTo(position);
    float elevation = (45.0f + 5.0f * RandomSigned()) * SOLDIER_PI / 180.0f;
    // The angle is measured from the upward Y axis: 50 degrees gives y 0.64 and z 0.77, a flatter
    // throw than 40.
    Vector3 direction = r.Rotate(Vector3(0.0f, std::cos(elevation), std::sin(elevation)));
    // Distance sets only the speed. Up to 6 units it is 5, at 10.5 k is 0.5 and the speed 8, and
    // from 15 on it stays at 11.
    float k = std::clamp((distance - 6.0f) * 0.11111111f, 0.0f, 1.0f);
    lastShot = {p + r.Rotate(Vector3(0.3f, 2.0f, 0.2f)), direction, 5.0f + 6.0f * k, GRENADE_FUSE};
    GrenadeInfo info;
    info.position = lastShot.origin;
    info.direction = direction;
    info.rotation = r;
    info.speed = lastShot.speed;
    info.fuse = GRENADE_FUSE;
    info.kind = STICK_GRENADE;
    info.damage = GameSettings::Instance()->GetSoldierDamage(soldierType);
    ProjectileManager::Instance()->AddGrenade(info);
}
