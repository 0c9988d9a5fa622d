#pragma once

#include "engine/String.h"
#include "tools/databuilder/PictureFiles.h"

class GameDirectory;

// The demo level's folder and the textures its world and models name.
namespace LevelTextures
{

extern const char* const LEVEL_FOLDER; // "game\level05\"

extern const char* const GRASS;
extern const char* const ROAD;
extern const char* const PLASTER;
extern const char* const ROOF;
extern const char* const STONE;
extern const char* const WOOD;
extern const char* const WINDOW;

// Writes the texture into the level's "texturesHigh\" and "texturesLow\" folders, at two sizes; a
// masked texture gets its coverage as "_alpha" mask.
bool Write(GameDirectory& directory, const String& fileName, const Texel& texel, bool masked = false);

} // namespace LevelTextures
