/*
 * Holds the name parts of the soldier files and joins them into paths: Prefix(0) gives
 * "game\Characters\SoldatTrooper\SoldatTrooper", and the index must be below FACTION_COUNT.
 */
#include "tools/databuilder/SoldierFiles.h"

namespace SoldierFiles
{

const char* const FACTIONS[FACTION_COUNT] = {"SoldatTrooper", "SoldatOfficer", "SSTrooper",  "SSOfficer",
                                             "GI1",           "GI2",           "SovTrooper", "SovOfficer"};
// The order must agree with GRENADE_KIND and BAZOOKA_KIND, which are indexes into this table.
const char* const KINDS[KIND_COUNT] = {"_smg", "_mg", "_sniper", "_grenade", "_baz"};
const char* const BOSS_PREFIX = "game\\Characters\\HerrOber\\HerrOber";
const char* const CUTSCENE_FOLDER = "game\\Characters\\Cutscenes\\";
const char* const TEXTURE_FOLDER = "game\\Characters\\textures";

String Prefix(int faction)
{
    return String("game\\Characters\\") + FACTIONS[faction] + "\\" + FACTIONS[faction];
}

} // namespace SoldierFiles
