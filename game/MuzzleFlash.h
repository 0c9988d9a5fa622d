#pragma once

#include "render/Billboard.h"

// The fire at a gun's muzzle: a billboard that its owner shows for a few frames. A pool of them remembers which
// are taken through the shown flag, and which were asked for since its last update.
class MuzzleFlash : public Billboard
{
public:
    bool shown = false;
    bool fresh = false;
};
