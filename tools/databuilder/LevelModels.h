#pragma once

#include "engine/String.h"
#include "tools/databuilder/Canvas.h"

#include "platform/gfx/Vector.h"

#include <vector>

class GameDirectory;

// The colours of a level's trees: the broad-leaved kind and the fir, and how many are firs.
struct Foliage {
    Paint leafDark;
    Paint leafLight;
    Paint firDark;
    Paint firLight;
    Paint bark;
    float firShare;
};

// The colours of a level's sky dome from the zenith down to below the horizon, and its clouds.
struct SkyLook {
    Paint zenith;
    Paint horizon;
    Paint clouds;
    Paint below;
    float cover; // 0 clear; 1 the cloud band closed
};

extern const Foliage SUMMER_FOLIAGE;
extern const SkyLook SUMMER_SKY;

// The models every level folder holds besides its world: the trees "objects\Baeume.dff" with their
// texture, the sky dome "objects\skydome.dff" with its texture, and the invisible walls just inside the
// edge of the ground "objects\player_collision.dff", with a post round each of the trees given.
bool WriteTrees(GameDirectory& directory, const String& levelFolder, const std::vector<gfx::Vector>& feet,
                const Foliage& foliage);
bool WriteSkyDome(GameDirectory& directory, const String& levelFolder, const SkyLook& look, bool upright);
bool WritePlayerCollision(GameDirectory& directory, const String& levelFolder, float halfSize,
                          const std::vector<gfx::Vector>& trees = {});
// Where a level's walls stand, as a share of its ground's half size, when the land rises to a ridge along the
// edges: inside the ridge, whose crest hides the end of the world from a player at the walls.
constexpr float WALLS_INSIDE_RIDGE = 0.85f;
