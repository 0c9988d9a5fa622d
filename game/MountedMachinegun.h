#pragma once

#include "game/PlayerWeapon.h"

#include <memory>

class MuzzleFlash;
struct ProjectileInfo;

// A machine gun mounted on a vehicle: a belt or clip of rounds at a fixed delay, an endless supply of clips
// with a reload between them and a muzzle flash after each shot. Its pose (position and rotation) is the
// vehicle's; subclasses aim it, list its settings and fire its bullets.
class MountedMachinegun : public PlayerWeapon
{
public:
    MountedMachinegun();
    ~MountedMachinegun() override;

    // The fire delay and the reload, the aim, then the flash.
    void Update(float dt) override;
    // Fires while held: the argument is ignored. True also when the projectile pool was full.
    bool Fire(bool pressed) override;
    bool StartReload() override;
    const Vector3* GetMuzzlePosition() override { return &muzzlePosition; }
    const Vector3* GetAimDirection() override { return &aimDirection; }
    int GetState() override { return state; }
    void Refill() override;
    int GetAmmo() override { return ammo; }
    // Endless clips.
    int GetClips() override { return -1; }
    int GetAmmoPerClip() override { return 0; }
    void SetAmmo(int /*newAmmo*/) override {}
    void SetClips(int /*clips*/) override {}
    void HideMuzzleFlash() override {}

    void SetBulletDamage(float damage) { bulletDamage = damage; }

protected:
    void RenderFlash();
    // "Ammo per Clip", "Fire Delay", "Reload Delay" and "Recoil Delay".
    void ListFiring(Serializer* serializer);
    // After a read of the settings: a full clip.
    void FillClipAfterReading(Serializer* serializer);
    // Places the gun's models, the muzzle and the aim.
    virtual void Aim(float dt) = 0;
    virtual void Shoot() = 0;
    // The shot, converging on the view ray, as the player's with the gun's damage.
    void SendBullet(ProjectileInfo& shot, float speed, float lifetime);
    // The current camera's rotation, from its orientation.
    static Quaternion CameraRotation();

    int state = READY;
    Vector3 muzzlePosition;
    Vector3 aimDirection;
    int ammoPerClip = 50;
    int ammo = 50;
    float fireDelay = 0.05f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    float recoilTimer = 0.0f;
    float timer = 0.0f; // the fire delay after a shot, the reload while reloading
    float bulletDamage = 10.0f;

private:
    // The fire delay and the reload, with its sound half-way.
    void CountDown(float dt);
    // Follows the muzzle while it shows.
    void UpdateFlash(float dt);

    std::unique_ptr<MuzzleFlash> flash;
    float flashTime = 0.0f;
};
