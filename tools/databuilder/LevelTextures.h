#pragma once

#include "engine/String.h"
#include "tools/databuilder/Canvas.h"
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
extern const char* const CLAY;

// The colours of a level's ground and of its dirt roads.
struct GroundLook {
    Paint low;
    Paint high;
    Paint speck;
    Paint roadLow;
    Paint roadHigh;
    Paint rut;
    Paint verge;
    Paint gravel;
};

extern const GroundLook SUMMER_GROUND;

// "game\\levelNN\\"
String LevelFolder(int level);

// Writes the texture into the level folder's "texturesHigh\\" and "texturesLow\\" folders, at two sizes;
// a masked texture gets its coverage as "_alpha" mask.
bool WriteTo(GameDirectory& directory, const String& levelFolder, const String& fileName, const Texel& texel,
             bool masked = false);
// The ground "grass.bmp" and the roads "road.bmp".
bool WriteGroundTextures(GameDirectory& directory, const String& levelFolder, const GroundLook& look);
// The walls, roofs, windows and doors of the houses.
bool WriteBuildingTextures(GameDirectory& directory, const String& levelFolder);

// Writes the texture into the demo level's "texturesHigh\" and "texturesLow\" folders, at two sizes; a
// masked texture gets its coverage as "_alpha" mask.
bool Write(GameDirectory& directory, const String& fileName, const Texel& texel, bool masked = false);

} // namespace LevelTextures
