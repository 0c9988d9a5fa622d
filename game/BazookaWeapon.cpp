/*
 * Fires a rocket when the base gun accepts the shot. Fire asks StartShot first and does nothing
 * more if that refuses; FireRocket then hands a filled ProjectileInfo to the projectile manager,
 * and the blast, the view shake and the recoil timer follow. The muzzle position and aim direction
 * are read as they stand, so they must be current by then.
 */
#include "game/BazookaWeapon.h"

#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "game/ExplosionManager.h"
#include "game/GameSettings.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "render/RenderWare.h"

namespace
{

constexpr int BAZOOKA = 13;
constexpr float MUZZLE_LEAD = 0.5f;
constexpr float ROCKET_SPEED = 50.0f;
// At 50 units a second, 2 seconds let the rocket fly about 100 units.
constexpr float ROCKET_LIFETIME = 2.0f;
constexpr float BLAST_SIZE = 0.25f;
// A negative strength tells the control that its own launcher kicked.
constexpr float SHAKE = -1.0f;

} // namespace

BazookaWeapon::BazookaWeapon(Clump* model) : GunWeapon(model, BAZOOKA) {}

bool BazookaWeapon::Fire(bool pressed)
{
    if (!StartShot(pressed, true))
        return false;
    FireRocket();
    ExplosionManager::Instance()->AddEffect(EFFECT_TANK_EXPLOSION, muzzlePosition, BLAST_SIZE);
    if (PlayerControl* control = Player::Instance()->GetControl()) {
        float shake = SHAKE;
        MessageServer::Instance()->SendTo(control, MessageServer::Instance()->GetMessageId("player shake"), &shake);
    }
    recoilTimer = recoilDelay;
    return true;
}

void BazookaWeapon::FireRocket()
{
    RenderWare* renderWare = RenderWare::Instance();
    ProjectileInfo info;
    info.muzzlePosition = muzzlePosition + aimDirection * MUZZLE_LEAD;
    info.muzzleDirection = aimDirection;
    info.viewPosition = *renderWare->GetCameraPosition();
    // Turning the z axis by the camera's orientation gives the line of sight.
    info.viewDirection = *renderWare->GetCameraOrientation() * Vector3(0.0f, 0.0f, 1.0f);
    info.converge = true;
    info.speed = ROCKET_SPEED;
    info.lifetime = ROCKET_LIFETIME;
    info.damage = GameSettings::Instance()->playerWeaponDamage[BAZOOKA];
    info.shooter = Player::Instance()->GetControl();
    ProjectileManager::Instance()->AddRocket(info);
}
