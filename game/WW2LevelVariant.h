#pragma once

// How one of the plain levels differs from the standard level. One record per level class; the record
// also keeps that class's sky angle, which outlives its level objects.
struct WW2LevelVariant {
    // Where the level collision's triangles come from.
    enum class Collision {
        TemporaryWorld, // a second load of the world, copied into the level's arrays
        OwnWorldList,   // the level's own world, copied into the level's arrays
        OwnWorldArrays, // the level's own world as arrays the shape uses in place
    };
    static constexpr int NO_ALPHA_TEST = -1;

    const char* className;
    Collision collision;
    float skyDegreesPerSecond;
    bool secondFogPass;     // the world fog again before the trees
    int treeAlphaReference; // or NO_ALPHA_TEST: the trees keep the renderer's alpha test
    bool listsWaypoint;     // "waypoint" in the savegame's level logic
    bool controlFirst;      // the control moves before the trees and the sky
    bool rain;              // level 2: rain around the player
    bool lake;              // level 3: the lake "objects\see.dff" moved by its action "Lake"
    float skyAngle = 0.0f;  // radians
};

namespace WW2LevelVariants
{

extern WW2LevelVariant LEVEL2;
extern WW2LevelVariant LEVEL3;
extern WW2LevelVariant LEVEL4;
extern WW2LevelVariant LEVEL5;
extern WW2LevelVariant LEVEL6;
extern WW2LevelVariant LEVEL7;
extern WW2LevelVariant LEVEL8;
extern WW2LevelVariant LEVEL9;
extern WW2LevelVariant LEVEL10;

} // namespace WW2LevelVariants
