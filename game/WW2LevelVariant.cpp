/*
 * Defines the mutable per-level records, each filled by position in the struct's field order;
 * moving a field in the struct would silently shift values among the four flags at the end.
 * skyAngle is left out of each record and so starts at 0.
 */
#include "game/WW2LevelVariant.h"

namespace WW2LevelVariants
{

using Collision = WW2LevelVariant::Collision;

// Class, collision, sky turn, second fog pass, tree alpha, waypoint, control first, rain, lake.
WW2LevelVariant LEVEL2{"WW2Level2", Collision::OwnWorldList, -0.7f, false, 128, true, true, true, false};
WW2LevelVariant LEVEL3{"WW2Level3", Collision::OwnWorldList, 0.5f, false, 128, true, true, false, true};
WW2LevelVariant LEVEL4{"WW2Level4", Collision::TemporaryWorld, 0.6f, false, 128, true, true, false, false};
WW2LevelVariant LEVEL5{"WW2Level5", Collision::TemporaryWorld, 0.3f, true, 196, true, false, false, false};
WW2LevelVariant LEVEL6{"WW2Level6", Collision::TemporaryWorld, 0.4f, false, 128, true, false, false, false};
WW2LevelVariant LEVEL7{"WW2Level7", Collision::TemporaryWorld, 0.3f, true, 128, true, false, false, false};
WW2LevelVariant LEVEL8{"WW2Level8", Collision::TemporaryWorld, 0.3f, true, 128, true, false, false, false};
WW2LevelVariant LEVEL9{"WW2Level9", Collision::TemporaryWorld, 0.3f, true, 128, true, false, false, false};
// The value -1 marks the alpha test as left alone and is not a reference like the 128 or 196
// above.
WW2LevelVariant LEVEL10{
    "WW2Level10", Collision::OwnWorldArrays, 0.3f, true, WW2LevelVariant::NO_ALPHA_TEST, false, false, false, false};

} // namespace WW2LevelVariants
