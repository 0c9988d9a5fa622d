#pragma once

#include "engine/RenderObject.h"

#include <algorithm>

// A first-person weapon a player control holds and draws in front of the camera. Its position and rotation
// are its own camera-space animation offset, set by the control.
class PlayerWeapon : public RenderObject
{
public:
    enum State { READY = 0, RELOADING = 1, FIRING = 2, THROWING = 3, CHARGING = 4 };

    // Other code refers to these by their position after RenderObject's: keep the order.
    // True when a shot (or a grenade charge) happened; pressed is true for a fresh press, false while held.
    virtual bool Fire(bool pressed) = 0;
    virtual bool StartReload() = 0;
    virtual const Vector3* GetMuzzlePosition() = 0;
    virtual const Vector3* GetAimDirection() = 0;
    virtual int GetState() = 0;
    // Ready, a full clip and the most spare clips.
    virtual void Refill() = 0;
    virtual int GetAmmo() = 0;
    virtual int GetClips() = 0;
    virtual int GetAmmoPerClip() = 0;
    virtual void SetAmmo(int ammo) = 0;
    virtual void SetClips(int clips) = 0;
    virtual void HideMuzzleFlash() = 0;
};

// The countdown to the next shot. The part of the last update that ran past the fire delay counts towards
// it, so the cadence keeps to the delay at any frame rate. At most one shot an update: a countdown that ran
// past a whole delay (frames longer than the delay) is not owed.
inline float NextShotTimer(float timer, float fireDelay)
{
    return fireDelay + (timer > -fireDelay ? std::min(timer, 0.0f) : 0.0f);
}
