// The "Game Settings" block of every level's settings file: the enemy's strength by difficulty, the
// damage of the player's weapons, and where the soldier models hold their muzzles in each stance, listed
// by the game's own balancing object.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/LevelSettings.h"
#include "tools/databuilder/WeaponShapes.h"

#include "game/GameSettings.h"

#include <memory>

namespace
{

// By weapon kind (type mod 5): smg, mg, sniper, grenade, bazooka.
const float SHOT_DELAY[5] = {1.0f, 0.8f, 2.5f, 4.0f, 5.0f};
// A lone soldier of any kind needs more than 8 s to bring down a player who stands in the open 10 m before him
// at the middle difficulty; the damage and the rate of fire both scale, so each step at least halves or doubles
// that time.
const float DAMAGE[5] = {6.0f, 5.5f, 20.0f, 30.0f, 40.0f};
const float DIFFICULTY_SCALE[DIFFICULTY_COUNT] = {0.6f, 1.0f, 1.6f};

// The muzzle of the weapon held at the shoulder, from the feet, facing +z; lying it lies beyond the head.
const Vector3 MUZZLES[GameSettings::MuzzleOffsets::STANCE_COUNT] = {
    {0.0f, 1.45f, 0.75f}, {0.0f, 1.0f, 0.75f}, {0.0f, 0.25f, 1.4f}};

float WeaponDamage(int weapon)
{
    if (weapon <= WeaponShapes::LUGER)
        return 20.0f;
    if (weapon == WeaponShapes::GEWEHR43)
        return 60.0f;
    if (weapon <= WeaponShapes::MODEL98)
        return 45.0f;
    if (weapon <= WeaponShapes::MG42)
        return 15.0f;
    return weapon == WeaponShapes::BAZOOKA ? 200.0f : 120.0f;
}

std::shared_ptr<GameSettings> Balancing()
{
    auto settings = std::make_shared<GameSettings>();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        float scale = DIFFICULTY_SCALE[d];
        for (int type = 0; type < SOLDIER_TYPE_COUNT; ++type) {
            int at = d * SOLDIER_TYPE_COUNT + type;
            settings->soldierHitPoints[at] = 30.0f * scale;
            settings->soldierShotDelay[at] = SHOT_DELAY[type % 5] / scale;
            settings->soldierDamage[at] = DAMAGE[type % 5] * scale;
        }
        settings->tankShotDelay[d] = 4.0f / scale;
        settings->tankHitPoints[d] = 500.0f * scale;
    }
    for (int weapon = 0; weapon < PLAYER_WEAPON_COUNT; ++weapon)
        settings->playerWeaponDamage[weapon] = WeaponDamage(weapon);
    for (int stance = 0; stance < GameSettings::MuzzleOffsets::STANCE_COUNT; ++stance) {
        for (int type = 0; type < SOLDIER_TYPE_COUNT; ++type)
            settings->muzzleOffsets.offsets[stance][type] = MUZZLES[stance];
    }
    return settings;
}

} // namespace

void AddGameSettings(LevelSettings& settings)
{
    settings.AddToEveryLevel("Game Settings", Balancing());
}
