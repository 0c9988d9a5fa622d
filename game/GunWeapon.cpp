/*
 * Runs a hand-held gun as a small state machine: StartShot takes it from READY to FIRING, and
 * Update brings it back to READY, directly or through RELOADING, once the shared timer has run
 * out. Fire builds on StartShot, adding the bullet, the flash and the recoil. Update also places
 * the model from the camera pose, the bob and the gun's angles, and leaves the muzzle position and
 * aim for later readers. The flash counter assumes that Fire comes before Update in a frame.
 */
#include "game/GunWeapon.h"

#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/MessageServer.h"
#include "engine/Serializer.h"
#include "game/GameSettings.h"
#include "game/GameWW2.h"
#include "game/MuzzleFlash.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "game/WalkInput.h"
#include "render/Clump.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"
#include "sound/SoundEngine.h"

#include <cmath>

namespace
{

constexpr float BULLET_SPEED = 80.0f;
constexpr int FLASH_FRAMES = 2;

struct WeaponTypeInfo {
    const char* name;
    float bulletLifetime;
};

// The index is the weapon type, the same one that playerWeaponDamage uses, so the order is fixed;
// 11 and 12 are the two grenades of GrenadeWeapon.
const WeaponTypeInfo WEAPON_TYPES[PLAYER_WEAPON_COUNT] = {
    {"m1911a1", 0.4f},          {"nagant", 0.4f},  {"luger", 0.4f}, {"m1garand", 0.6f},
    {"gewehr43", 0.9f},         {"model98", 0.6f}, {"mp40", 0.5f},  {"ppsh-41", 0.5f},
    {"tommygun", 0.5f},         {"dp28", 0.6f},    {"mg42", 0.6f},  {"limonka", 0.6f},
    {"stielhandgranate", 0.6f}, {"bazooka", 0.6f},
};

const WeaponTypeInfo& TypeInfo(int type)
{
    // A type outside the table takes the first row.
    return WEAPON_TYPES[type >= 0 && type < PLAYER_WEAPON_COUNT ? type : 0];
}

} // namespace

float GunWeapon::bobPhase = 0.0f;

GunWeapon::GunWeapon(Clump* model, int weaponType)
    : weaponType(weaponType), model(model), angleX(0.0f), angleY(PI), angleZ(5.0f * DEG_TO_RAD)
{
    environmentFrames.Attach(model);
    CreateMuzzleFlash();
}

GunWeapon::~GunWeapon()
{
    // The frames were attached to the model, so they are released while it still exists. The gun
    // owns the model it was given.
    environmentFrames.Release();
    delete muzzleFlash;
    delete model;
}

void GunWeapon::CreateMuzzleFlash()
{
    String folder = projectPath + "Misc\\" + qualityName + "\\GunFire\\";
    flashTexture = TextureManager::Instance()->CreateTexture((folder + "Gun_Fire.bmp").c_str(),
                                                             (folder + "Gun_Fire_alpha.bmp").c_str());
    muzzleFlash = new MuzzleFlash;
    // Source alpha with One adds the flash to the picture, so it brightens what lies behind it.
    muzzleFlash->Init(flashTexture, int(gfx::Blend::SourceAlpha), int(gfx::Blend::One));
    muzzleFlash->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    muzzleFlash->SetColor(muzzleFlashColor);
    muzzleFlash->SetSize(muzzleFlashSize);
    muzzleFlash->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    muzzleFlash->SetAngle(PI / 4.0f);
}

void GunWeapon::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Player Weapon", name);
    serializer->Value("Offset", &offset);
    serializer->Value("time factor", &timeFactor);
    serializer->Hint("angle", nullptr);
    serializer->Value("angle x", &angleX);
    serializer->Hint("angle", nullptr);
    serializer->Value("angle y", &angleY);
    serializer->Hint("angle", nullptr);
    serializer->Value("angle z", &angleZ);
    serializer->Value("move x radius", &moveXRadius);
    serializer->Value("move y radius", &moveYRadius);
    serializer->Value("Offset Muzzle", &offsetMuzzle);
    serializer->Value("Muzzle Flash Size", &muzzleFlashSize);
    serializer->Value("Muzzle Flash Color", &muzzleFlashColor);
    serializer->Value("Ammo per Clip", &ammoPerClip);
    serializer->Value("Num Clips", &numClips);
    serializer->Value("Fire Delay", &fireDelay);
    serializer->Value("Reload Delay", &reloadDelay);
    serializer->Value("Recoil Delay", &recoilDelay);
    serializer->Value("Autofire", &autofire);
    serializer->EndSection();
    // The spare clips stay as they were; Refill sets both.
    if (serializer->IsReading())
        ammo = ammoPerClip;
}

void GunWeapon::Update(float dt)
{
    // An empty gun reloads by itself as soon as it has a spare clip, for example after SetClips.
    if (state == READY && clips > 0 && ammo == 0) {
        state = RELOADING;
        timer = reloadDelay;
    }
    if (state == FIRING) {
        timer -= dt;
        if (timer <= 0.0f) {
            if (ammo != 0) {
                state = READY;
            } else {
                // This happens even without a spare clip: the delay runs, nothing is loaded, and
                // the gun is READY with 0 rounds.
                state = RELOADING;
                timer = reloadDelay;
            }
        }
        // The kick fades only once the flash has been seen.
        if (flashFrames <= 0)
            recoilTimer = std::max(0.0f, recoilTimer - dt);
    }
    if (state == RELOADING) {
        // The sound belongs to the one step that crosses half time: with a delay of 1 s and steps
        // of 0.02 s, the step from 0.51 to 0.49.
        float half = reloadDelay * 0.5f;
        if (half <= timer && half > timer - dt)
            PlaySound("weapon reload %s");
        timer -= dt;
        if (timer <= 0.0f) {
            if (clips > 0) {
                // Rounds left in the old clip are lost: 3 of 10 with 2 spare clips becomes 10 with
                // 1.
                ammo = ammoPerClip;
                clips--;
            }
            state = READY;
        }
    }

    RenderWare* renderWare = RenderWare::Instance();
    Vector3 cameraPosition = *renderWare->GetCameraPosition();
    const Matrix3& orientation = *renderWare->GetCameraOrientation();
    Quaternion cameraRotation;
    cameraRotation.SetFromMatrix(orientation);
    Vector3 base = cameraRotation.Rotate(position);
    // angleZ turns about X and angleX about Z, whatever the names suggest.
    Quaternion turn = cameraRotation * Quaternion(angleZ, VECTOR3_X) * rotation * Quaternion(angleY, VECTOR3_Y) *
                      Quaternion(angleX, VECTOR3_Z);
    // A shot comes before the update of its frame: the flash shows in that frame and the next.
    flashShown = flashFrames > 0;
    if (flashShown) {
        flashFrames--;
        PlaceFlash(dt);
    }
    Vector3 bob = orientation * BobOffset(dt);
    if (model) {
        model->SetPosition(base + cameraPosition + bob);
        model->SetRotation(turn);
        model->Update(dt);
    }
    muzzlePosition = cameraPosition + bob + turn.Rotate(offsetMuzzle);
    // angleY is PI by default, which turns the model's -Z to the camera's +Z, straight ahead.
    aimDirection = turn.Rotate(Vector3(0.0f, 0.0f, -1.0f));
}

Vector3 GunWeapon::BobOffset(float dt)
{
    // This advances the phase, so one call belongs to one update; a second would make the gun bob
    // faster.
    bobPhase += WalkStep(dt);
    // Sideways is a full swing while the height is folded upwards, so it peaks twice a cycle: 0.02
    // aside at height 0, then 0.01 up at the middle.
    return offset + Vector3(std::sin(bobPhase) * moveXRadius, std::fabs(std::cos(bobPhase) * moveYRadius), 0.0f);
}

void GunWeapon::PlaceFlash(float dt)
{
    muzzleFlash->SetPosition(muzzlePosition);
    muzzleFlash->SetColor(muzzleFlashColor);
    muzzleFlash->SetSize(muzzleFlashSize);
    muzzleFlash->Update(dt);
}

void GunWeapon::Render()
{
    if (flashShown) {
        // Update placed the flash with the muzzle of the update before; this moves it to the
        // current one, and 0 advances no time.
        PlaceFlash(0.0f);
        muzzleFlash->Render();
    }
    if (model)
        model->Render();
}

bool GunWeapon::Fire(bool pressed)
{
    if (!StartShot(pressed, false))
        return false;
    FireBullet();
    flashFrames = FLASH_FRAMES;
    PlaceFlash(0.0f);
    recoilTimer = recoilDelay;
    return true;
}

// From the eye along the view: the muzzle only places the flash.
void GunWeapon::FireBullet()
{
    RenderWare* renderWare = RenderWare::Instance();
    ProjectileInfo info;
    info.muzzlePosition = *renderWare->GetCameraPosition();
    info.muzzleDirection = *renderWare->GetCameraOrientation() * Vector3(0.0f, 0.0f, 1.0f);
    info.speed = BULLET_SPEED;
    info.lifetime = TypeInfo(weaponType).bulletLifetime;
    info.tracer = false;
    // An unknown type keeps the damage that ProjectileInfo starts with.
    if (weaponType >= 0 && weaponType < PLAYER_WEAPON_COUNT)
        info.damage = GameSettings::Instance()->playerWeaponDamage[weaponType];
    info.shooter = Player::Instance()->GetControl();
    ProjectileManager::Instance()->AddBullet(info);
}

bool GunWeapon::StartReload()
{
    if (ammo == ammoPerClip || clips == 0)
        return false;
    state = RELOADING;
    timer = reloadDelay;
    return true;
}

void GunWeapon::Refill()
{
    state = READY;
    ammo = ammoPerClip;
    clips = numClips;
}

void GunWeapon::SetClips(int newClips)
{
    clips = std::min(newClips, numClips);
}

float GunWeapon::GetReloadProgress()
{
    // The timer also counts the fire delay, so the value has this meaning only while RELOADING.
    return reloadDelay > 0.0f ? timer / reloadDelay : 0.0f;
}

float GunWeapon::GetRecoilProgress()
{
    return recoilDelay > 0.0f ? recoilTimer / recoilDelay : 0.0f;
}

bool GunWeapon::StartShot(bool pressed, bool clickWhileHeld)
{
    // During a reload the timer is above 0, so there is neither shot nor click. A held button gets
    // past this line only with autofire.
    if (timer > 0.0f || (!autofire && !pressed))
        return false;
    if (ammo == 0) {
        if (pressed || clickWhileHeld)
            PlaySound("weapon empty %s");
        return false;
    }
    PlaySound("weapon shoot %s");
    ammo--;
    timer = NextShotTimer(timer, fireDelay);
    state = FIRING;
    SendFire();
    return true;
}

void GunWeapon::SendFire()
{
    if (GameWW2* game = GameWW2::Current())
        MessageServer::Instance()->SendTo(game, MessageServer::Instance()->GetMessageId("fire"), nullptr);
}

const char* GunWeapon::SoundName() const
{
    return TypeInfo(weaponType).name;
}

void GunWeapon::PlaySound(const char* format)
{
    SoundEngine::Instance()->Play3D(FormatString(format, SoundName()).c_str(), &position);
}
