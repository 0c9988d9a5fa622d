#include "physics/Raycaster.h"

#include "physics/HavokEngine.h"
#include "physics/KitVector.h"
#include "physics/RigidBody.h"
#include "platform/phys/World.h"

namespace
{

constexpr float MIN_SEGMENT_LENGTH = 0.0001f;
constexpr int MAX_PASSED_MESHES = 20;

} // namespace

bool Raycaster::CastRay(const Vector3& from, const Vector3& to, RaycastResult& result)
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
        hit = phys::RayHit();
        hasHit = world->CastRay(input, hit);
        bool passThrough = hasHit && EntityHasProperty(hit.collidable, PROPERTY_LEVEL_COLLISION);
        if (passThrough)
            start = start + (to - start) * hit.fraction;
        if ((to - start).Length() < MIN_SEGMENT_LENGTH)
            return false;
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
