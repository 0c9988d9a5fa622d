#pragma once

class GameDirectory;
class LevelSettings;

// Each writes one kind of asset into the game directory; false when something could not be written.
bool BuildConfiguration(GameDirectory& directory);
bool BuildTextTable(GameDirectory& directory);
bool BuildFonts(GameDirectory& directory);
bool BuildHudTextures(GameDirectory& directory);
bool BuildEffectSheets(GameDirectory& directory);
bool BuildPictures(GameDirectory& directory);
bool BuildEditorIcons(GameDirectory& directory);
bool BuildSounds(GameDirectory& directory, LevelSettings& settings);

// The demo level (level 5): its textures, world, invisible walls, trees and sky.
bool BuildLevelTextures(GameDirectory& directory);
bool BuildLevelWorld(GameDirectory& directory);
bool BuildPlayerCollision(GameDirectory& directory);
bool BuildTrees(GameDirectory& directory);
bool BuildSkyDome(GameDirectory& directory);
// The static props the level settings place, with their textures.
bool BuildProps(GameDirectory& directory);
// The typed props that only the editor's create dialog makes: camp beds, fences, tank wrecks, road signs.
bool BuildTypedProps(GameDirectory& directory);
void AddLevel5Settings(LevelSettings& settings);
// The crates, barrels and sandbags with their splinters and textures; the roadblock, fire, fog and chimney
// smoke of the demo level, and the smoke's picture.
bool BuildDestructibles(GameDirectory& directory);
bool BuildSmokePicture(GameDirectory& directory);
void AddLevel5Props(LevelSettings& settings);
// The other nine levels, each a place of its own, with their settings.
bool BuildPlaces(GameDirectory& directory, LevelSettings& settings);
// Level 1's aircraft cabin and propeller, its cloud texture and the descent's arrow.
bool BuildLevel1Models(GameDirectory& directory);
// Level 1's engine smoke, mist and flak in the sky.
void AddLevel1Particles(LevelSettings& settings);
// The balancing block of every level's settings.
void AddGameSettings(LevelSettings& settings);

// The player's weapons, the enemy soldiers with their animations, and the ragdoll they fall as.
bool BuildWeapons(GameDirectory& directory);
bool BuildSoldiers(GameDirectory& directory);
bool BuildSoldierAnimations(GameDirectory& directory);
bool BuildRagdoll(GameDirectory& directory);
// The weapons, ammunition boxes and health kits that lie in the levels as pick-ups.
bool BuildItems(GameDirectory& directory);
// The plane circling above the village.
bool BuildPlane(GameDirectory& directory);
// The demo level's game elements: the waypoints with the goal, the pick-ups, the soldiers and the plane.
void AddLevel5Elements(LevelSettings& settings);
// The elements of the lake level (its depot, road, gate and shore) and of the town taken stage by stage.
void AddLevel3Elements(LevelSettings& settings);
void AddLevel7Elements(LevelSettings& settings);
// The vehicles: the player's car in level 6 and tank in level 4 with its route, and their settings.
bool BuildKuebelwagen(GameDirectory& directory);
void AddLevel6Settings(LevelSettings& settings);
bool BuildPlayerTank(GameDirectory& directory);
// The enemy tank and the trucks with their wrecks.
bool BuildEnemyVehicles(GameDirectory& directory);
void AddLevel4Settings(LevelSettings& settings);
