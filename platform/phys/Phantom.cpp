/*
 * Finds what lies in a region of the world, in two ways. The box phantom keeps state:
 * UpdateOverlaps compares a fresh world query with the offered list and passes the differences to
 * AddOverlapping and RemoveOverlapping. The shape phantom keeps no list and asks the world on
 * every call. LinearCast takes its candidates from that query, so an object the phantom does not
 * overlap is never hit, however close it is to the sweep. Outside a world, updates do nothing and
 * the shape phantom's queries find nothing.
 */
#include "platform/phys/Phantom.h"

#include "platform/phys/Body.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"
#include "platform/phys/World.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>

namespace phys
{

namespace
{

// Penetrations shallower than this count as touching: a box resting on a surface is not inside it.
constexpr float PENETRATION_TOLERANCE = 0.005f;

// The ghost is held by value and the inherited object pointer is set to its address, so that
// pointer must not be deleted or outlive this struct.
struct ShapePhantomNative : Collidable::Native {
    btGhostObject ghost;
};

// A sweep must move into a surface by more than this (cosine of the angle to the surface) to hit it.
constexpr float APPROACH_TOLERANCE = 0.01f;

// The closest surface the sweep moves into. A shape that slides along a surface it touches, or moves away
// from it, does not hit it: the library reports such touching contacts at the sweep's start.
class ApproachingSweep : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    // A zero-length sweep gets a zero direction, which avoids dividing by zero. Every dot product
    // is then 0, so surfaces with a usable normal are rejected and a cast in place can report
    // little but penetration.
    ApproachingSweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to),
          direction((to - from).length2() > 0.0f ? (to - from).normalized() : btVector3(0, 0, 0))
    {
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        // A local normal needs the object's rotation before it can be compared with the
        // world-space direction.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Scaling by the normal's length keeps the test an angle test for normals that are not
        // unit length. Sweeping along (1,0,0), a floor normal (0,1,0) gives 0 and is skipped,
        // while a wall normal (-1,0,0) gives -1 and counts. Returning the unchanged fraction keeps
        // the search open for surfaces farther along.
        if (normal.dot(direction) > -APPROACH_TOLERANCE * normal.length())
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 direction;
};

bool Contains(const std::vector<Collidable*>& list, Collidable* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The deepest penetration between the cast object and one other, with the normal out of the other.
class DeepestContact : public btCollisionWorld::ContactResultCallback
{
public:
    explicit DeepestContact(const btCollisionObject* caster) : caster(caster) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Distance is negative in penetration and starts at 0, so separated or just touching
        // points leave the result untouched.
        if (point.getDistance() < distance) {
            distance = point.getDistance();
            // Bullet may hand over the pair in either order, and its normal points from B towards
            // A. With the caster as B, the normal is flipped and the point on A is used, so both
            // still describe the other object.
            bool casterFirst = wrap0->getCollisionObject() == caster;
            normal = casterFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            position = casterFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        }
        return 0.0f;
    }

    const btCollisionObject* caster;
    float distance = 0.0f;
    btVector3 normal{0, 0, 0};
    btVector3 position{0, 0, 0};
};

} // namespace

Phantom::Phantom(Kind kind, Native* native) : Collidable(true, native), kind(kind) {}

AabbPhantom::AabbPhantom(const Vector4& min, const Vector4& max, uint32_t filterInfo)
    : Phantom(Kind::Aabb, new Native), aabbMin(min), aabbMax(max)
{
    SetFilterInfo(filterInfo);
}

AabbPhantom* AabbPhantom::Create(const Vector4& min, const Vector4& max, uint32_t filterInfo)
{
    return new AabbPhantom(min, max, filterInfo);
}

void AabbPhantom::GetAabb(Vector4& min, Vector4& max) const
{
    min = aabbMin;
    max = aabbMax;
}

// With A and B offered and a query returning B and C, A is forgotten, C is added and B gets no
// call. Removals come before additions.
void AabbPhantom::UpdateOverlaps()
{
    if (!GetWorld())
        return;
    std::vector<Collidable*> current;
    GetWorld()->GetAabbOverlaps(aabbMin, aabbMax, GetFilterInfo(), current);
    // Iterates over a copy because Forget erases from offered.
    for (Collidable* collidable : std::vector<Collidable*>(offered)) {
        if (!Contains(current, collidable))
            Forget(collidable);
    }
    for (Collidable* collidable : current) {
        // The query may return this phantom itself, which must not count as its own overlap.
        if (collidable != this && !Contains(offered, collidable)) {
            offered.push_back(collidable);
            AddOverlapping(collidable);
        }
    }
}

void AabbPhantom::ForgetOverlaps()
{
    // Ends because Forget erases the entry it is given before doing anything else.
    while (!offered.empty())
        Forget(offered.back());
}

void AabbPhantom::Forget(Collidable* collidable)
{
    auto it = std::find(offered.begin(), offered.end(), collidable);
    if (it == offered.end())
        return;
    // Erased before the call below, so the iterator is not used after RemoveOverlapping has run.
    offered.erase(it);
    RemoveOverlapping(collidable);
}

void AabbPhantom::AddOverlapping(Collidable* collidable)
{
    if (!Contains(overlapping, collidable))
        overlapping.push_back(collidable);
}

void AabbPhantom::RemoveOverlapping(Collidable* collidable)
{
    overlapping.erase(std::remove(overlapping.begin(), overlapping.end(), collidable), overlapping.end());
}

ShapePhantom::ShapePhantom(Shape* shape, const Transform& transform, uint32_t filterInfo)
    : Phantom(Kind::Shape, new ShapePhantomNative), shape(shape)
{
    // The ghost stores a bare pointer to the Bullet shape, so this reference must last as long as
    // the phantom; the destructor gives it back.
    shape->AddReference();
    auto& native = static_cast<ShapePhantomNative&>(GetNative());
    native.object = &native.ghost;
    native.ghost.setCollisionShape(shape->GetNative().shape.get());
    native.ghost.setCollisionFlags(native.ghost.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Cast to Collidable first, because CollidableOf turns the void pointer straight back into
    // that type.
    native.ghost.setUserPointer(static_cast<Collidable*>(this));
    SetFilterInfo(filterInfo);
    SetTransform(transform);
}

ShapePhantom::~ShapePhantom()
{
    shape->RemoveReference();
}

ShapePhantom* ShapePhantom::Create(Shape* shape, const Transform& transform, uint32_t filterInfo)
{
    if (shape)
        return new ShapePhantom(shape, transform, filterInfo);
    RaiseReport("ShapePhantom", "phantom without shape", __FILE__, __LINE__);
    return nullptr;
}

Transform ShapePhantom::GetTransform() const
{
    return FromBullet(GetNative().object->getWorldTransform());
}

void ShapePhantom::SetTransform(const Transform& transform)
{
    btCollisionObject* ghost = GetNative().object;
    ghost->setWorldTransform(ToBullet(transform));
    // Refreshes the broadphase box at once, so world queries made before the next step see the new
    // place.
    if (GetWorld())
        GetBulletWorld(*GetWorld())->updateSingleAabb(ghost);
}

void ShapePhantom::GetAabb(Vector4& min, Vector4& max) const
{
    shape->GetAabb(GetTransform(), min, max);
}

void ShapePhantom::GetOverlapping(std::vector<Collidable*>& out) const
{
    out.clear();
    if (!GetWorld())
        return;
    Vector4 min, max;
    GetAabb(min, max);
    std::vector<Collidable*> all;
    GetWorld()->GetAabbOverlaps(min, max, GetFilterInfo(), all);
    for (Collidable* collidable : all) {
        // Dropping phantoms also drops this one, and spares LinearCast the box phantoms, whose
        // Bullet object is null.
        if (!collidable->IsPhantom())
            out.push_back(collidable);
    }
}

// Moves the shape without turning it and reports the earliest hit. A fraction from 0 to 1 is a
// place along the sweep; a negative one means the shape starts inside the candidate. When the
// shape is not convex or there is no world, hit is left as it was passed in.
bool ShapePhantom::LinearCast(const Shape& castShape, const Transform& from, const Vector4& to, bool ignorePenetration,
                              ShapeCastHit& hit) const
{
    if (!castShape.IsConvex() || !GetWorld())
        return false;
    auto* convex = static_cast<const btConvexShape*>(castShape.GetNative().shape.get());
    btTransform start = ToBullet(from);
    btTransform end(start.getRotation(), ToBullet(to));
    float sweepLength = (end.getOrigin() - start.getOrigin()).length();
    btCollisionObject caster;
    caster.setCollisionShape(const_cast<btConvexShape*>(convex));
    caster.setWorldTransform(start);
    btDiscreteDynamicsWorld* world = GetBulletWorld(*GetWorld());

    std::vector<Collidable*> candidates;
    GetOverlapping(candidates);
    hit = ShapeCastHit{};
    for (Collidable* candidate : candidates) {
        btCollisionObject* object = candidate->GetNative().object;
        DeepestContact contact(&caster);
        world->contactPairTest(&caster, object, contact);
        if (contact.distance < -PENETRATION_TOLERANCE) {
            // An ignored candidate is not swept either, so the shape can move out of it freely.
            if (ignorePenetration)
                continue;
            // Depth relative to the sweep: 0.02 deep on a sweep of 2 gives -0.01. The length is
            // the same for all candidates, so the lowest fraction is the deepest; the floor of
            // 1e-6 avoids dividing by zero.
            float fraction = contact.distance / std::max(sweepLength, 1e-6f);
            if (!hit.HasHit() || fraction < hit.fraction)
                hit = ShapeCastHit{candidate, fraction, FromBullet(contact.position), FromBullet(contact.normal)};
            continue;
        }
        // A sweep fraction is never negative, so it cannot beat a penetration already found.
        if (hit.HasHit() && hit.fraction < 0.0f)
            continue;
        ApproachingSweep sweep(start.getOrigin(), end.getOrigin());
        btCollisionWorld::objectQuerySingle(convex, start, end, object, object->getCollisionShape(),
                                            object->getWorldTransform(), sweep, 0.0f);
        if (sweep.hasHit() && (!hit.HasHit() || sweep.m_closestHitFraction < hit.fraction)) {
            btVector3 normal = sweep.m_hitNormalWorld;
            normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0, 0, 0);
            hit = ShapeCastHit{candidate, sweep.m_closestHitFraction, FromBullet(sweep.m_hitPointWorld),
                               FromBullet(normal)};
        }
    }
    return hit.HasHit();
}

} // namespace phys
