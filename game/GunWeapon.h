#pragma once

#include "engine/Color.h"
#include "game/EnvironmentFrames.h"
#include "game/PlayerWeapon.h"

#include <vector>

class Clump;
class MuzzleFlash;
class Texture;

// A hand-held gun: its model placed in the view with a walking bob, a clip of rounds and spare clips, a
// fire delay, a reload with its sound at half time, a recoil timer for the view's kick and a muzzle flash
// shown for two drawn frames. Each shot is one bullet from the eye along the view.
class GunWeapon : public PlayerWeapon
{
public:
    // The weapon's bullet lifetime and sound names come from its type (0 to 13).
    GunWeapon(Clump* model, int weaponType);
    ~GunWeapon() override;
    GunWeapon(const GunWeapon&) = delete;
    GunWeapon& operator=(const GunWeapon&) = delete;

    // "Player Weapon"; a read fills the clip.
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "GunWeapon"; }
    void Render() override;
    void Update(float dt) override;
    bool Fire(bool pressed) override;
    bool StartReload() override;
    const Vector3* GetMuzzlePosition() override { return &muzzlePosition; }
    const Vector3* GetAimDirection() override { return &aimDirection; }
    int GetState() override { return state; }
    void Refill() override;
    int GetAmmo() override { return ammo; }
    int GetClips() override { return clips; }
    int GetAmmoPerClip() override { return ammoPerClip; }
    void SetAmmo(int newAmmo) override { ammo = newAmmo; }
    // No more than "Num Clips".
    void SetClips(int newClips) override;
    void HideMuzzleFlash() override
    {
        flashFrames = 0;
        flashShown = false;
    }
    // 1 at the start of a reload down to 0.
    virtual float GetReloadProgress();
    // 1 at a shot down to 0.
    virtual float GetRecoilProgress();
    virtual float GetThrowTimer() { return throwTimer; }

    bool IsAutofire() const { return autofire; }
    float GetFireDelay() const { return fireDelay; }
    float GetReloadDelay() const { return reloadDelay; }
    int GetFlashFrames() const { return flashFrames; }
    // Whether the frame's drawing shows the muzzle flash.
    bool IsFlashShown() const { return flashShown; }
    Clump* GetModel() const { return model; }
    // The model's reflecting materials, each given a frame of its own.
    const std::vector<gfx::Material*>& GetEnvironmentMaterials() const { return environmentFrames.GetMaterials(); }
    // The walking bob's phase, shared by every gun and never reset.
    static float bobPhase;

protected:
    // The table name in the sound names: "weapon shoot mp40".
    const char* SoundName() const;
    void PlaySound(const char* format);
    // The common start of a shot: false while a delay runs, for a held button without autofire, or with an
    // empty clip (which clicks on the press, or also while held). Otherwise the shot sound, one round, the
    // fire delay and "fire" to the play state.
    bool StartShot(bool pressed, bool clickWhileHeld);
    // "fire" to the play state, when there is one.
    void SendFire();
    void PlaceFlash(float dt);

    int state = READY;
    int weaponType;
    Clump* model;
    Vector3 offset{-0.1f, -0.2f, 0.3f};
    float timeFactor = 5.0f;
    float angleX;
    float angleY;
    float angleZ;
    float moveXRadius = 0.02f;
    float moveYRadius = 0.01f;
    Vector3 offsetMuzzle;
    Vector3 muzzlePosition;
    float muzzleFlashSize = 0.4f;
    Color muzzleFlashColor = COLOR_WHITE;
    Vector3 aimDirection;
    int ammoPerClip = 10;
    int numClips = 20;
    int ammo = 10;
    int clips = 0;
    float fireDelay = 0.5f;
    float reloadDelay = 1.0f;
    float recoilDelay = 0.2f;
    float recoilTimer = 0.0f;
    bool autofire = false;
    float timer = 0.0f;
    float throwTimer = 0.0f;
    EnvironmentFrames environmentFrames;
    Texture* flashTexture = nullptr;
    MuzzleFlash* muzzleFlash = nullptr;
    // Frames the flash of the last shot still shows after this one's update.
    int flashFrames = 0;
    bool flashShown = false;

private:
    void CreateMuzzleFlash();
    // The bob's offset in camera axes, advanced by the walking keys.
    Vector3 BobOffset(float dt);
    void FireBullet();
};
