#pragma once

#include "engine/String.h"

// Where the enemy soldier's models and animations lie: "Characters\<Faction>\<Faction>" followed by
// the weapon kind's suffix, then ".dff", or the animation's suffix and ".anm".
namespace SoldierFiles
{

constexpr int FACTION_COUNT = 8;
constexpr int KIND_COUNT = 5;
constexpr int GRENADE_KIND = 3;
constexpr int BAZOOKA_KIND = 4;

extern const char* const FACTIONS[FACTION_COUNT];
extern const char* const KINDS[KIND_COUNT]; // "_smg", "_mg", "_sniper", "_grenade", "_baz"

String Prefix(int faction);
// The boss and the three cut-scene figures share the soldier's skeleton.
extern const char* const BOSS_PREFIX;
extern const char* const CUTSCENE_FOLDER;
extern const char* const TEXTURE_FOLDER; // "game\Characters\textures", then the quality

} // namespace SoldierFiles
