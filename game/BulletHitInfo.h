#pragma once

#include "engine/Vector3.h"

// The data of "bullet hit", built on the shooter's stack for the duration of the send.
struct BulletHitInfo {
    Vector3 point;
    Vector3 direction; // unit length
    float damage = 0.0f;
};
