#pragma once

#include "game/PlayerWeapon.h"

#include <memory>

class MuzzleFlash;

// The car's mounted machine gun: it turns within its limits towards the mouse cursor, fires along the camera
// ray through the cursor and reloads endlessly. Its pose is the car's, set by the car's control.
class KuebelwagenMachinegun : public PlayerWeapon
{
public:
    // The gun model stays its owner's; the muzzle flash is the gun's own.
    explicit KuebelwagenMachinegun(RenderObject* gunModel);
    ~KuebelwagenMachinegun() override;

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "KuebelwagenMachinegun"; }
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;
    // Fires while held: the argument is ignored.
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

    // The cursor as a fraction of the view minus 0.5 (0 at the centre), and in pixels; written every frame.
    float cursorOffsetX = 0.0f;
    float cursorOffsetY = 0.0f;
    float cursorPixelX = 0.0f;
    float cursorPixelY = 0.0f;

private:
    void CountDown(float dt);
    void Aim(float dt);
    void ShootAlongTheCursorRay();

    int state = READY;
    Vector3 muzzlePosition;
    Vector3 aimDirection;
    RenderObject* gunModel;
    Vector3 gunOffset;
    Vector3 muzzleOffset;
    float rotationLimitX;
    float rotationLimitY;
    int ammoPerClip = 50;
    int ammo = 50;
    float fireDelay = 0.05f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    float recoilTimer = 0.0f;
    float timer = 0.0f;
    float bulletDamage = 10.0f;
    std::unique_ptr<MuzzleFlash> flash;
    float flashTime = 0.0f;
};
