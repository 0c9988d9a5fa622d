#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

class Object;

// A shot as its shooter describes it to the projectile manager, filled on the shooter's stack.
struct ProjectileInfo {
    Vector3 muzzlePosition;
    Vector3 muzzleDirection{0.0f, 0.0f, 1.0f}; // unit length
    Vector3 viewPosition;                      // where the shooter's line of sight starts
    Vector3 viewDirection{0.0f, 0.0f, 1.0f};   // unit length
    bool converge = false;                     // pull the projectile towards the line of sight
    float speed = 20.0f;                       // units per second
    float lifetime = 0.1f;                     // seconds
    bool tracer = true;
    float damage = 1.0f;
    // The player control or element that fired, or null: a projectile never hits its own shooter control.
    Object* shooter = nullptr;
};

// A throw as its thrower describes it to the projectile manager.
struct GrenadeInfo {
    Vector3 position;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    Quaternion rotation;
    float speed = 20.0f;
    float fuse = 0.1f; // seconds
    int kind = 0;      // 0 the F1 grenade, 1 the stick grenade
    float damage = 1.0f;
};
