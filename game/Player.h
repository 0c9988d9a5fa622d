#pragma once

#include "engine/Singleton.h"
#include "engine/Vector3.h"

class PlayerControl;

// The human player across levels: health, the damage divisor of the level, the weapon in hand and the
// control that stands for the player in the world. Everything that must find or hurt the player asks here.
class Player : public Singleton<Player>
{
public:
    Player();

    // Not owned: the level that made the control clears it before deleting it.
    void SetControl(PlayerControl* newControl);
    PlayerControl* GetControl() const { return control; }
    // The current control's position; without a control the last position it had (the origin at first).
    const Vector3* GetPosition();
    float DistanceTo(const Vector3& point);
    // False and no change at exactly 100; otherwise adds the amount and caps the health at 100.
    bool AddHealth(float amount);
    // Ignored once the mission is won or a closing scene has begun; health falls by amount / divisor to no less
    // than 0, with a hit sound at most every 3 s.
    void TakeDamage(float amount);
    // Nothing between the points, or the first thing hit is the player's car.
    bool LineOfSight(const Vector3& from, const Vector3& to);
    // The start health of the options, and open to harm again.
    void Reset();

    float health = 100.0f;
    float damageDivisor = 1.0f;
    int currentWeapon = -1;
    float lastHitSoundTime = 0.0f;
    // From the moment a level's closing scene locks the controls: a player who can no longer act cannot lose.
    bool inClosingScene = false;

private:
    PlayerControl* control = nullptr;
    Vector3 lastPosition;
};
