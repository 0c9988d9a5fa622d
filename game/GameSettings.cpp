/*
 * Fills the balancing tables with defaults, lists them through a Serializer and answers lookups
 * from them. The constructor gives every table a value, so the getters have an answer before
 * settings are read. Serialize passes the address of each listed element under a key from the name
 * tables, and the getters read those same elements. The getters ask WW2Parameters for the
 * difficulty on each call, so a changed difficulty counts from the next call on.
 */
#include "game/GameSettings.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"

#include <algorithm>

// The position is the type number and the string its settings key, so reordering gives values to
// other types and respelling changes the key. Type 7, for example, is group 1, weapon 2 (1 * 5 +
// 2): "Soldat Officer Sniper".
const char* const SOLDIER_TYPE_NAMES[SOLDIER_TYPE_COUNT] = {
    "Soldat Trooper SMG",
    "Soldat Trooper MG",
    "Soldat Trooper Sniper",
    "Soldat Trooper Grenade",
    "Soldat Trooper Bazooka",
    "Soldat Officer SMG",
    "Soldat Officer MG",
    "Soldat Officer Sniper",
    "Soldat Officer Grenade",
    "Soldat Officer Bazooka",
    "SS Trooper SMG",
    "SS Trooper MG",
    "SS Trooper Sniper",
    "SS Trooper Grenade",
    "SS Trooper Bazooka",
    "SS Officer SMG",
    "SS Officer MG",
    "SS Officer Sniper",
    "SS Officer Grenade",
    "SS Officer Bazooka",
    "G1 SMG",
    "GI1 MG",
    "GI1 Sniper",
    "GI1 Grenade",
    "GI1 Bazooka",
    "GI2 SMG",
    "GI2 MG",
    "GI2 Sniper",
    "GI2 Grenade",
    "GI2 Bazooka",
    "Sov. Trooper SMG",
    "Sov. Trooper MG",
    "Sov. Trooper Sniper",
    "Sov. Trooper Grenade",
    "Sov. Trooper Bazooka",
    "Sov. Officer SMG",
    "Sov. Officer MG",
    "Sov. Officer Sniper",
    "Sov. Officer Grenade",
    "Sov. Officer Bazooka",
};

// The index also selects the element of playerWeaponDamage. A list shorter than
// PLAYER_WEAPON_COUNT would still compile and leave null keys at its end.
const char* const PLAYER_WEAPON_NAMES[PLAYER_WEAPON_COUNT] = {
    "M1911A1", "Nagant",   "Luger", "M1Garand", "Gewehr43",  "Model98",           "MP40",
    "PPSh-41", "TommyGun", "DP-28", "MG42",     "F1Limonka", "Stiehlhandgranate", "Bazooka",
};

namespace
{

const char* const DIFFICULTY_NAMES[DIFFICULTY_COUNT] = {"easy", "normal", "hard"};
// Must follow the order of the Stance enum, whose values index it.
const char* const STANCE_SECTIONS[GameSettings::MuzzleOffsets::STANCE_COUNT] = {
    "soldier muzzle standing", "soldier muzzle kneeling", "soldier muzzle lying"};

// Only the first four groups (the "Soldat" and "SS" types) have muzzle offsets in the listing.
constexpr int LISTED_MUZZLE_TYPES = 20;

constexpr float DEFAULT_SOLDIER_HIT_POINTS = 30.0f;
constexpr float DEFAULT_SOLDIER_SHOT_DELAY = 1.0f;
constexpr float DEFAULT_SOLDIER_DAMAGE = 10.0f;
// MuzzleOffsets::Get returns a reference to this, so it has to outlive every call.
const Vector3 DEFAULT_MUZZLE_OFFSET(0.0f, 1.0f, 0.0f);

// Lists one difficulty's 40 values out of a flat table of 120. At "normal" (1), type 8 is element
// 1 * 40 + 8 = 48.
void SoldierSection(Serializer* serializer, const char* type, int difficulty, float* table)
{
    serializer->BeginSection(type, DIFFICULTY_NAMES[difficulty]);
    for (int i = 0; i < SOLDIER_TYPE_COUNT; ++i) {
        serializer->Value(SOLDIER_TYPE_NAMES[i], &table[difficulty * SOLDIER_TYPE_COUNT + i]);
    }
    serializer->EndSection();
}

} // namespace

// Covers all 40 types, because Serialize never lists 20 to 39 and they would otherwise have no set
// value.
GameSettings::MuzzleOffsets::MuzzleOffsets()
{
    for (auto& stance : offsets) {
        std::fill(std::begin(stance), std::end(stance), DEFAULT_MUZZLE_OFFSET);
    }
}

void GameSettings::MuzzleOffsets::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Muzzle Offsets", name);
    for (int stance = 0; stance < STANCE_COUNT; ++stance) {
        serializer->BeginSection(STANCE_SECTIONS[stance], "");
        for (int type = 0; type < LISTED_MUZZLE_TYPES; ++type) {
            serializer->Value(SOLDIER_TYPE_NAMES[type], &offsets[stance][type]);
        }
        serializer->EndSection();
    }
    serializer->EndSection();
}

const Vector3& GameSettings::MuzzleOffsets::Get(int stance, int type) const
{
    if (stance < 0 || stance >= STANCE_COUNT || type < 0 || type >= SOLDIER_TYPE_COUNT) {
        return DEFAULT_MUZZLE_OFFSET;
    }
    return offsets[stance][type];
}

// All three difficulties start out equal; they differ only once other values are put into the
// tables.
GameSettings::GameSettings()
{
    std::fill(std::begin(soldierHitPoints), std::end(soldierHitPoints), DEFAULT_SOLDIER_HIT_POINTS);
    std::fill(std::begin(soldierShotDelay), std::end(soldierShotDelay), DEFAULT_SOLDIER_SHOT_DELAY);
    std::fill(std::begin(soldierDamage), std::end(soldierDamage), DEFAULT_SOLDIER_DAMAGE);
    std::fill(std::begin(tankShotDelay), std::end(tankShotDelay), 4.0f);
    std::fill(std::begin(tankHitPoints), std::end(tankHitPoints), 500.0f);
    std::fill(std::begin(playerWeaponDamage), std::end(playerWeaponDamage), 10.0f);
}

void GameSettings::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("GameSettings", name);
    serializer->Hint("popup", "");
    serializer->Value("Muzzle Offsets", &muzzleOffsets);
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        SoldierSection(serializer, "soldier hitpoints", difficulty, soldierHitPoints);
        SoldierSection(serializer, "soldier shotdelay", difficulty, soldierShotDelay);
        SoldierSection(serializer, "soldier damage", difficulty, soldierDamage);
        // "tank" comes up once per difficulty, and the second argument tells the three sections
        // apart.
        serializer->BeginSection("tank", DIFFICULTY_NAMES[difficulty]);
        serializer->Value("shotdelay", &tankShotDelay[difficulty]);
        serializer->Value("hitpoints", &tankHitPoints[difficulty]);
        serializer->EndSection();
    }
    serializer->BeginSection("player weapons", "");
    for (int weapon = 0; weapon < PLAYER_WEAPON_COUNT; ++weapon) {
        serializer->Value(PLAYER_WEAPON_NAMES[weapon], &playerWeaponDamage[weapon]);
    }
    serializer->EndSection();
    serializer->EndSection();
}

float GameSettings::SoldierValue(const float* table, int type, float fallback) const
{
    // Without this check type 40 at "easy" would read element 40, which is type 0 of "normal", and
    // at "hard" element 120, just past the end.
    if (type < 0 || type >= SOLDIER_TYPE_COUNT) {
        // The soldiers know more types than the tables hold.
        static bool warned = false;
        // The flag is shared by the three soldier getters, so only the first unknown type is
        // logged, once per run.
        if (!warned) {
            DebugWarning("GameSettings: soldier type %d has no settings; defaults used\n", type);
            warned = true;
        }
        return fallback;
    }
    // Type 7 at "hard" is element 2 * 40 + 7 = 87. The difficulty is not checked here and must be
    // 0 to 2.
    return table[WW2Parameters::Instance()->GetDifficulty() * SOLDIER_TYPE_COUNT + type];
}

float GameSettings::GetSoldierHitPoints(int type) const
{
    // The fallback is the constant the constructor fills the table with, so an unknown type
    // matches a type still at its default.
    return SoldierValue(soldierHitPoints, type, DEFAULT_SOLDIER_HIT_POINTS);
}

float GameSettings::GetSoldierShotDelay(int type) const
{
    return SoldierValue(soldierShotDelay, type, DEFAULT_SOLDIER_SHOT_DELAY);
}

float GameSettings::GetSoldierDamage(int type) const
{
    return SoldierValue(soldierDamage, type, DEFAULT_SOLDIER_DAMAGE);
}

float GameSettings::GetTankShotDelay() const
{
    // Tanks have no types, so the difficulty alone is the index.
    return tankShotDelay[WW2Parameters::Instance()->GetDifficulty()];
}

float GameSettings::GetTankHitPoints() const
{
    return tankHitPoints[WW2Parameters::Instance()->GetDifficulty()];
}
