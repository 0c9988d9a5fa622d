#include "game/InitGameLevel.h"

#include "engine/Debug.h"
#include "engine/WW2Parameters.h"

namespace
{

constexpr int FIRST_LEVEL = 1;
constexpr int LAST_LEVEL = 10;
constexpr float FIRST_LEVEL_HEALTH = 80.0f;
constexpr float HEALTH = 100.0f;

// The first level that starts with the weapon, in the order of the player's weapons: M1911A1, Nagant, Luger,
// M1 Garand, Gewehr 43, Model 98, MP40, PPSh-41, Tommy gun, DP-28, MG42, Limonka, stick grenade, bazooka.
const int FIRST_LEVEL_WITH[PLAYER_WEAPON_COUNT] = {2, 4, 6, 2, 10, 6, 3, 4, 9, 4, 6, 4, 9, 8};

} // namespace

void InitGameLevel()
{
    WW2Parameters* options = WW2Parameters::Instance();
    // -1 ammunition and clips: the on-foot control fills the weapon when it is activated.
    for (int weapon = 0; weapon < PLAYER_WEAPON_COUNT; weapon++) {
        options->weaponAvailable[weapon] = false;
        options->weaponAmmunition[weapon] = -1;
        options->weaponClips[weapon] = -1;
    }
    int level = options->level;
    options->startHealth = level == FIRST_LEVEL ? FIRST_LEVEL_HEALTH : HEALTH;
    if (level < FIRST_LEVEL || level > LAST_LEVEL) {
        DebugMessageBox("InitGameLevel illegal level %d\n", level);
        return;
    }
    for (int weapon = 0; weapon < PLAYER_WEAPON_COUNT; weapon++)
        options->weaponAvailable[weapon] = level >= FIRST_LEVEL_WITH[weapon];
}
