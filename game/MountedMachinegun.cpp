/*
 * Runs the firing cycle of a mounted gun: ready, firing, reloading and ready again. Fire spends a
 * round, starts the timer and calls the subclass's Shoot, which can pass its shot to SendBullet.
 * Update counts the timer down, starts a reload when the clip is empty, and then has the subclass
 * aim. The one timer serves both the fire delay and the reload, with state telling which of them
 * is running.
 */
#include "game/MountedMachinegun.h"

#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Serializer.h"
#include "game/MuzzleFlash.h"
#include "game/Player.h"
#include "game/PlayerControl.h"
#include "game/ProjectileInfo.h"
#include "game/ProjectileManager.h"
#include "render/RenderWare.h"
#include "render/TextureManager.h"
#include "sound/SoundEngine.h"

#include <algorithm>

namespace
{

constexpr float FLASH_TIME = 0.05f;

} // namespace

MountedMachinegun::MountedMachinegun() : flash(std::make_unique<MuzzleFlash>())
{
    String folder = projectPath + "Misc\\" + qualityName + "\\GunFire\\";
    Texture* texture = TextureManager::Instance()->CreateTexture((folder + "Gun_Fire.bmp").c_str(),
                                                                 (folder + "Gun_Fire_alpha.bmp").c_str());
    flash->Init(texture, 5, 2);
    flash->SetPosition(Vector3(0.0f, 5.0f, 0.0f));
    flash->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    flash->SetSize(0.4f);
    flash->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    flash->SetAngle(PI / 4.0f);
}

MountedMachinegun::~MountedMachinegun() = default;

Quaternion MountedMachinegun::CameraRotation()
{
    Quaternion q;
    q.SetFromMatrix(*RenderWare::Instance()->GetCameraOrientation());
    return q;
}

void MountedMachinegun::Update(float dt)
{
    // Aim must come before the flash, which copies the muzzle position that Aim sets.
    CountDown(dt);
    Aim(dt);
    UpdateFlash(dt);
}

void MountedMachinegun::CountDown(float dt)
{
    if (state == FIRING) {
        timer -= dt;
        if (timer <= 0.0f) {
            // The last round still gets its full fire delay before the reload starts. The reload
            // then loses this frame's dt at once in the block below: with a delay of 1 and a dt of
            // 0.1 it ends the frame at 0.9.
            state = ammo != 0 ? READY : RELOADING;
            if (state == RELOADING)
                timer = reloadDelay;
        }
        recoilTimer = std::max(recoilTimer - dt, 0.0f);
    }
    if (state == RELOADING) {
        float half = reloadDelay * 0.5f;
        // True in the single frame that crosses the half-way mark, so the sound plays once. With
        // half at 0.5, a timer of 0.52 and a dt of 0.05 play it; the next frame starts at 0.47 and
        // does not.
        if (half <= timer && half > timer - dt)
            SoundEngine::Instance()->Play3D("weapon reload mg42", &position);
        timer -= dt;
        if (timer <= 0.0f) {
            ammo = ammoPerClip;
            state = READY;
        }
    }
}

void MountedMachinegun::UpdateFlash(float dt)
{
    if (flashTime <= 0.0f)
        return;
    // From 0.05 at the shot, a dt of 0.02 ends the flash at the third update.
    flashTime -= dt;
    flash->SetPosition(muzzlePosition);
    flash->Update(dt);
}

void MountedMachinegun::RenderFlash()
{
    if (flashTime > 0.0f)
        flash->Render();
}

void MountedMachinegun::ListFiring(Serializer* serializer)
{
    serializer->Value("Ammo per Clip", &ammoPerClip);
    serializer->Value("Fire Delay", &fireDelay);
    serializer->Value("Reload Delay", &reloadDelay);
    serializer->Value("Recoil Delay", &recoilDelay);
}

void MountedMachinegun::SendBullet(ProjectileInfo& shot, float speed, float lifetime)
{
    // Fills in what the guns have in common; the caller must already have set the shot's positions
    // and directions.
    shot.converge = true;
    shot.speed = speed;
    shot.lifetime = lifetime;
    shot.damage = bulletDamage;
    // Named, so that the gunner's own bullets pass him.
    shot.shooter = Player::Instance()->GetControl();
    ProjectileManager::Instance()->AddBullet(shot);
}

void MountedMachinegun::FillClipAfterReading(Serializer* serializer)
{
    if (serializer->IsReading())
        ammo = ammoPerClip;
}

bool MountedMachinegun::Fire(bool /*pressed*/)
{
    // The timer test also holds fire during a reload, even one begun with rounds left. An empty
    // clip is just refused here, as CountDown starts its reload.
    if (ammo == 0 || timer > 0.0f)
        return false;
    ammo -= 1;
    timer = NextShotTimer(timer, fireDelay);
    state = FIRING;
    SoundEngine::Instance()->Play3D("weapon shoot mg42", &position);
    Shoot();
    recoilTimer = recoilDelay;
    flashTime = FLASH_TIME;
    return true;
}

bool MountedMachinegun::StartReload()
{
    if (ammo == ammoPerClip)
        return false;
    state = RELOADING;
    // The old rounds stay in the count until CountDown fills the clip at the end.
    timer = reloadDelay;
    return true;
}

void MountedMachinegun::Refill()
{
    state = READY;
    ammo = ammoPerClip;
}
