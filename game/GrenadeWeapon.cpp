/*
 * Turns a held fire button into a charged grenade throw on top of the gun's ammunition and reload.
 * Fire, called while the button is held, adds charge and renews holdCounter; Update lets the
 * counter run down and starts the throw when the calls stop or the charge is full. UpdateThrow
 * then times the release and hands over to the base class, whose reload brings the next grenade.
 */
#include "game/GrenadeWeapon.h"

#include "engine/Matrix3.h"
#include "engine/Quaternion.h"
#include "engine/TimeInfo.h"
#include "game/GameSettings.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "render/RenderWare.h"

namespace
{

constexpr int FIRST_GRENADE_TYPE = 11;
constexpr int HOLD_UPDATES = 2;
constexpr float THROW_TIME = 1.0f;
constexpr float THROW_RATE = 2.0f;
constexpr float CREEP_RATE = 0.1f;
constexpr float THROW_END = -0.1f;
constexpr float SPEED_PER_CHARGE = 8.0f;
constexpr float LEAST_SPEED = 3.0f;
constexpr float FUSE = 3.0f;
const Vector3 HAND(0.0f, 0.2f, 0.0f);
constexpr float LOFT = 0.3f;

} // namespace

GrenadeWeapon::GrenadeWeapon(Clump* model, int kind) : GunWeapon(model, kind + FIRST_GRENADE_TYPE), kind(kind) {}

bool GrenadeWeapon::Fire(bool pressed)
{
    if (timer > 0.0f)
        return false;
    if (ammo == 0) {
        PlaySound("weapon empty %s");
        return false;
    }
    if (pressed && state == READY)
        state = CHARGING;
    if (state == CHARGING) {
        charge += TimeInfo::Instance()->GetDt();
        holdCounter = HOLD_UPDATES;
    }
    // True even during a throw, when the call has changed nothing.
    return true;
}

void GrenadeWeapon::Update(float dt)
{
    if (state == CHARGING) {
        // With Fire before Update, the counter is 1 after the last held frame; the next update
        // makes it 0 and the one after that throws.
        if (holdCounter <= 0 || charge > MAX_CHARGE) {
            PlaySound("weapon shoot %s");
            state = THROWING;
            throwTimer = THROW_TIME;
        }
        if (holdCounter > 0)
            holdCounter--;
    }
    if (state == READY) {
        holdCounter = 0;
        charge = 0.0f;
    }
    if (state == THROWING)
        UpdateThrow(dt);
    GunWeapon::Update(dt);
}

// The throw timer runs from 1 to 0 in half a second and lets the grenade go; then it creeps on to -0.1,
// and a reload of half the delay follows.
void GrenadeWeapon::UpdateThrow(float dt)
{
    if (throwTimer >= 0.0f) {
        throwTimer -= THROW_RATE * dt;
        if (throwTimer < 0.0f)
            Release();
    } else {
        throwTimer -= CREEP_RATE * dt;
    }
    if (throwTimer < THROW_END) {
        state = RELOADING;
        recoilTimer = recoilDelay;
        // Half the delay is where the base class plays the reload sound, so it is heard at once.
        timer = reloadDelay * 0.5f;
    }
}

void GrenadeWeapon::Release()
{
    ammo--;
    SendFire();
    RenderWare* renderWare = RenderWare::Instance();
    const Matrix3& view = *renderWare->GetCameraOrientation();
    GrenadeInfo info;
    info.kind = kind;
    info.position = *renderWare->GetCameraPosition() + HAND;
    // A level view becomes (0, 0.3, 1), about 17 degrees upwards.
    info.direction = view * Vector3(0.0f, 0.0f, 1.0f) + Vector3(0.0f, LOFT, 0.0f);
    info.direction.Normalize();
    float heading = 0.0f, pitch = 0.0f, roll = 0.0f;
    view.ToEuler(heading, pitch, roll);
    info.rotation = Quaternion(heading, VECTOR3_Y);
    info.damage = GameSettings::Instance()->playerWeaponDamage[weaponType];
    // A charge of 0 gives 3, the full charge of 1.5 gives 1.5 * 8 + 3 = 15.
    info.speed = charge * SPEED_PER_CHARGE + LEAST_SPEED;
    info.fuse = FUSE;
    ProjectileManager::Instance()->AddGrenade(info);
}
