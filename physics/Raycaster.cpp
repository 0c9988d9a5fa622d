/*
 * Answers two line queries: one repeats a physics cast past level collision meshes until something
 * else is hit, the other takes the first triangle reported by the render world. Neither keeps
 * state between calls.
 */
#include "physics/Raycaster.h"

#include "physics/HavokEngine.h"
#include "physics/KitVector.h"
#include "physics/RigidBody.h"
#include "platform/gfx/World.h"
#include "platform/phys/World.h"
#include "render/RenderWare.h"
#include "render/World.h"

namespace
{

constexpr float MIN_SEGMENT_LENGTH = 0.0001f;
constexpr int MAX_PASSED_MESHES = 20;

} // namespace

bool Raycaster::CastRay(const Vector3& from, const Vector3& to, RaycastResult& result, bool hitPhantoms)
{
    phys::World* world = HavokEngine::Instance()->GetWorld();
    Vector3 start = from;
    if (!world || (to - start).Length() < MIN_SEGMENT_LENGTH)
        return false;
    phys::RayHit hit;
    bool hasHit = false;
    for (int count = 0;;) {
        phys::RayInput input;
        input.from = ToKit(start);
        input.to = ToKit(to);
        input.hitPhantoms = hitPhantoms;
        hit = phys::RayHit();
        hasHit = world->CastRay(input, hit);
        bool passThrough = hasHit && EntityHasProperty(hit.collidable, PROPERTY_LEVEL_COLLISION);
        // The next cast starts where this mesh was hit. On a segment of 10 units, a mesh at
        // fraction 0.4 moves the start to 4; a body then hit at 0.5 of the remaining 6 lies at 7,
        // and its reported fraction is 0.5.
        if (passThrough)
            start = start + (to - start) * hit.fraction;
        if ((to - start).Length() < MIN_SEGMENT_LENGTH)
            return false;
        // Tested before a hit is accepted, so a result has to come from one of the first twenty
        // casts.
        if (++count > MAX_PASSED_MESHES)
            return false;
        if (!passThrough)
            break;
    }
    if (!hasHit)
        return false;
    result.point = start + (to - start) * hit.fraction;
    result.normal = FromKit(hit.normal);
    result.collidable = hit.collidable;
    result.fraction = hit.fraction;
    return true;
}

float Raycaster::IntersectRenderWorld(const Vector3& from, const Vector3& to)
{
    World* world = RenderWare::Instance()->GetWorld();
    if (!world || !world->GetRwWorld())
        return -1.0f;
    float distance = -1.0f;
    world->GetRwWorld()->IntersectLine(gfx::Vector{from.x, from.y, from.z}, gfx::Vector{to.x, to.y, to.z},
                                       [&distance](const gfx::LineHit& hit) {
                                           // The false returned below ends the test at this
                                           // triangle.
                                           distance = hit.distance;
                                           return false;
                                       });
    return distance;
}
