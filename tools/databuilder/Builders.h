#pragma once

class GameDirectory;

// Each writes one kind of asset into the game directory; false when something could not be written.
bool BuildConfiguration(GameDirectory& directory);
bool BuildTextTable(GameDirectory& directory);
bool BuildFonts(GameDirectory& directory);
bool BuildHudTextures(GameDirectory& directory);
bool BuildEffectSheets(GameDirectory& directory);
bool BuildPictures(GameDirectory& directory);
bool BuildSounds(GameDirectory& directory);
