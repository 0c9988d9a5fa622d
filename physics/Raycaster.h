#pragma once

#include "engine/Singleton.h"
#include "engine/Vector3.h"

namespace phys
{
class Collidable;
} // namespace phys

struct RaycastResult {
    Vector3 point;  // world space
    Vector3 normal; // unit length, out of the surface hit; zero when degenerate
    // Its properties tell what was hit; IsPhantom() tells a character's phantom from a body.
    phys::Collidable* collidable = nullptr;
    float fraction = 0.0f; // along the last segment cast: from the last level mesh passed to the end
};

// Collision queries along segments: against the physics world, and against the visible level geometry.
class Raycaster : public Singleton<Raycaster>
{
public:
    // The closest hit on the segment that is not a level collision mesh (property 16385): the cast goes on
    // through those, 21 casts at most. False without a hit, without a physics world, or when the rest of the
    // segment is shorter than 0.0001; the result is then untouched. Without hitPhantoms the cast also passes
    // through phantoms (a character's phantom is larger than the character).
    bool CastRay(const Vector3& from, const Vector3& to, RaycastResult& result, bool hitPhantoms = true);
    // Where along the segment (0 at from, 1 at to) the first triangle of the current render world that the
    // line test reports lies; not necessarily the nearest. -1 without a crossing or without a world.
    float IntersectRenderWorld(const Vector3& from, const Vector3& to);
};
