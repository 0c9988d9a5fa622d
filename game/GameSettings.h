#pragma once

#include "engine/Object.h"
#include "engine/Singleton.h"
#include "engine/Vector3.h"
#include "engine/WW2Parameters.h"

constexpr int DIFFICULTY_COUNT = 3;
constexpr int SOLDIER_TYPE_COUNT = 40;

// Keys of the soldier types, eight groups of SMG, MG, Sniper, Grenade and Bazooka; type 20 is "G1 SMG", as the
// settings files write it.
extern const char* const SOLDIER_TYPE_NAMES[SOLDIER_TYPE_COUNT];
// In the order of the player's weapon numbers.
extern const char* const PLAYER_WEAPON_NAMES[PLAYER_WEAPON_COUNT];

// The balancing numbers that depend on the difficulty: enemy soldiers by type, enemy tanks, the player's
// weapons, and where the soldier models hold their muzzles. Listed as "Game Settings" in every level's settings.
class GameSettings : public Object, public Singleton<GameSettings>
{
public:
    // Muzzle positions of the soldier models by stance and type; only types 0 to 19 are listed.
    class MuzzleOffsets : public Object
    {
    public:
        enum Stance { STANDING, KNEELING, LYING, STANCE_COUNT };

        MuzzleOffsets();
        void Serialize(Serializer* serializer, const char* name) override;
        const char* GetClassName() const override { return "GameSettings::MuzzleOffsets"; }

        // (0, 1, 0) for a stance or type outside the table.
        const Vector3& Get(int stance, int type) const;

        Vector3 offsets[STANCE_COUNT][SOLDIER_TYPE_COUNT];
    };

    GameSettings();
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "GameSettings"; }

    // At the options' difficulty (kept inside 0 to 2 by the options); a type outside 0 to 39 answers the
    // defaults 30 hit points, 1 s between shots and 10 damage.
    float GetSoldierHitPoints(int type) const;
    float GetSoldierShotDelay(int type) const;
    float GetSoldierDamage(int type) const;
    float GetTankShotDelay() const;
    float GetTankHitPoints() const;

    // Element difficulty * 40 + type.
    float soldierHitPoints[DIFFICULTY_COUNT * SOLDIER_TYPE_COUNT];
    float soldierShotDelay[DIFFICULTY_COUNT * SOLDIER_TYPE_COUNT];
    float soldierDamage[DIFFICULTY_COUNT * SOLDIER_TYPE_COUNT];
    float tankShotDelay[DIFFICULTY_COUNT];
    float tankHitPoints[DIFFICULTY_COUNT];
    float playerWeaponDamage[PLAYER_WEAPON_COUNT];
    MuzzleOffsets muzzleOffsets;

private:
    float SoldierValue(const float* table, int type, float fallback) const;
};
