/*
 * Runs a simulation on top of Bullet and keeps reference-counted lists of the bodies, phantoms,
 * actions and constraints in it. Step brings the cached collision pairs in line with the group
 * filter, then runs one Bullet step, during which RunActions calls back into ApplyActions;
 * AfterStep then hands out contacts, refreshes AABB phantoms and freezes bodies beyond the extent.
 * Pair creation and the queries share the IsCollisionEnabled test. Bodies must enter before the
 * constraints and actions that refer to them, and RemoveBody takes those out first.
 */
#include "platform/phys/World.h"

#include "platform/phys/Action.h"
#include "platform/phys/Body.h"
#include "platform/phys/Constraint.h"
#include "platform/phys/ContactCollector.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/Native.h"
#include "platform/phys/Phantom.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace phys
{

namespace
{

// Contacts touching closer than this count for contact collectors.
constexpr float CONTACT_TOLERANCE = 0.01f;

// Removes by pointer value and releases nothing, so callers drop their reference separately.
template <typename T> void Erase(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Materials combine by the geometric mean of their values.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    // Values of 0.25 and 1 give 0.5, and a zero on either side makes the pair frictionless. The
    // product must not be negative.
    return std::sqrt(a->getFriction() * b->getFriction());
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return std::sqrt(a->getRestitution() * b->getRestitution());
}

// Decides which pairs the broadphase may cache. With this callback set, Bullet does not consult
// the group and mask given when objects are added, so a pair refused here gets no contacts.
class PairFilter : public btOverlapFilterCallback
{
public:
    explicit PairFilter(const World& world) : world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        auto* object0 = static_cast<btCollisionObject*>(proxy0->m_clientObject);
        auto* object1 = static_cast<btCollisionObject*>(proxy1->m_clientObject);
        Collidable* a = CollidableOf(object0);
        Collidable* b = CollidableOf(object1);
        // Phantoms are never paired and so cause no contacts; AABB phantoms gather their overlaps
        // separately, in UpdateOverlaps.
        if (!a || !b || a->IsPhantom() || b->IsPhantom())
            return false;
        if (object0->isStaticOrKinematicObject() && object1->isStaticOrKinematicObject())
            return false;
        return world.IsCollisionEnabled(a->GetFilterInfo(), b->GetFilterInfo());
    }

private:
    const World& world;
};

// Candidates a query may report: allowed by the filter, and not containing the query's start point.
bool AcceptsCandidate(const World& world, const btCollisionObject* object, uint32_t filterInfo)
{
    Collidable* collidable = CollidableOf(object);
    return collidable && world.IsCollisionEnabled(filterInfo, collidable->GetFilterInfo());
}

// The base class keeps the nearest hit; this class only narrows the candidates. It holds the
// RayInput by reference, so the input must outlive the query.
class ClosestRay : public btCollisionWorld::ClosestRayResultCallback
{
public:
    ClosestRay(const World& world, const RayInput& input)
        : ClosestRayResultCallback(ToBullet(input.from), ToBullet(input.to)), world(world), input(input)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!AcceptsCandidate(world, object, input.filterInfo))
            return false;
        Collidable* collidable = CollidableOf(object);
        if (collidable == input.ignore || (collidable->IsPhantom() && !input.hitPhantoms))
            return false;
        return !ShapeContainsPoint(object->getCollisionShape(), object->getWorldTransform(), m_rayFromWorld);
    }

private:
    const World& world;
    const RayInput& input;
};

class ClosestSweep : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    ClosestSweep(const World& world, const btVector3& from, const btVector3& to, uint32_t filterInfo)
        : ClosestConvexResultCallback(from, to), world(world), filterInfo(filterInfo)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collidable* collidable = CollidableOf(object);
        // The filter test comes first because it also refuses a null collidable, on which
        // IsPhantom must not be called.
        return AcceptsCandidate(world, object, filterInfo) && !collidable->IsPhantom();
    }

private:
    const World& world;
    uint32_t filterInfo;
};

class AabbCollector : public btBroadphaseAabbCallback
{
public:
    AabbCollector(const World& world, uint32_t filterInfo, std::vector<Collidable*>& out)
        : world(world), filterInfo(filterInfo), out(out)
    {
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (AcceptsCandidate(world, object, filterInfo))
            out.push_back(CollidableOf(object));
        return true;
    }

private:
    const World& world;
    uint32_t filterInfo;
    std::vector<Collidable*>& out;
};

class FilterRefresh : public btOverlapCallback
{
public:
    explicit FilterRefresh(const btOverlapFilterCallback& filter) : filter(filter) {}
    bool processOverlap(btBroadphasePair& pair) override
    {
        // Bullet drops the pair from its cache when this returns true, hence the negation.
        return !filter.needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }

private:
    const btOverlapFilterCallback& filter;
};

void RunActions(btDynamicsWorld* bullet, btScalar stepLength)
{
    static_cast<World*>(bullet->getWorldUserInfo())->ApplyActions(stepLength);
}

// Exists for reportErrorWarning, since Bullet sends its warnings through the debug drawer. Nothing
// is ever drawn.
class ReportDrawer : public btIDebugDraw
{
public:
    void drawLine(const btVector3&, const btVector3&, const btVector3&) override {}
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* warning) override { RaiseReport("Bullet", warning, __FILE__, __LINE__); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_NoDebug; }
};

// Pools of a size a level's contacts fill: the library's default ones take megabytes to lay out at every
// world's start, a level load's. Contacts beyond them come from the heap, as the library does by itself.
constexpr int CONTACT_POOL_SIZE = 512;

btDefaultCollisionConstructionInfo PoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
    return info;
}

} // namespace

// Owns the Bullet objects. The dynamics world keeps pointers to the members above it, so it is
// declared last: it is built after them and destroyed before them. The World passed in is still
// under construction, so PairFilter may only store the reference here.
struct World::Native {
    explicit Native(const World& world)
        : configuration(PoolSizes()), dispatcher(&configuration), pairFilter(world),
          dynamicsWorld(&dispatcher, &broadphase, &solver, &configuration)
    {
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter pairFilter;
    ReportDrawer drawer;
    btDiscreteDynamicsWorld dynamicsWorld;
};

btDiscreteDynamicsWorld* GetBulletWorld(const World& world)
{
    return &world.GetNative().dynamicsWorld;
}

// Uses the same groups as AddBody and makes Bullet work out afresh what it sets on insertion, such
// as the broadphase proxy. The world's own list, the reference count and the constraints are left
// alone.
void ReinsertBody(World& world, Body& body)
{
    btDiscreteDynamicsWorld& bullet = world.GetNative().dynamicsWorld;
    btRigidBody* rigid = GetRigidBody(body);
    bullet.removeRigidBody(rigid);
    bullet.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

bool RayHit::IsPhantom() const
{
    return collidable && collidable->IsPhantom();
}

World::World(const WorldInfo& info) : native(new Native(*this)), extent(info.extent)
{
    // Both hooks are globals of the library, so they apply to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = CombineFriction;
    gCalculateCombinedRestitutionCallback = CombineRestitution;
    btDiscreteDynamicsWorld& bullet = native->dynamicsWorld;
    bullet.getPairCache()->setOverlapFilterCallback(&native->pairFilter);
    bullet.setDebugDrawer(&native->drawer);
    // True asks for the callback before the step integrates motion, so forces from actions act
    // within the same step.
    bullet.setInternalTickCallback(RunActions, this, true);
    bullet.setGravity(ToBullet(info.gravity));
    // Convex contacts gather several points per step, so a box that lands flat stays flat instead of tumbling.
    native->configuration.setConvexConvexMultipointIterations(3, 3);
    btContactSolverInfo& solverInfo = bullet.getSolverInfo();
    solverInfo.m_tau = info.solverTau;
    solverInfo.m_damping = info.solverDamping;
    solverInfo.m_numIterations = info.solverIterations;
}

// Constraints and actions go before the bodies they refer to, and native goes last because the
// removals still use it. Each Remove call shortens its list, which ends the loops.
World::~World()
{
    while (!constraints.empty())
        RemoveConstraint(constraints.back());
    while (!actions.empty())
        RemoveAction(actions.back());
    while (!phantoms.empty())
        RemovePhantom(phantoms.back());
    while (!bodies.empty())
        RemoveBody(bodies.back());
    SetGroupFilter(nullptr);
    delete native;
}

Vector4 World::GetGravity() const
{
    return FromBullet(native->dynamicsWorld.getGravity());
}

void World::SetGravity(const Vector4& gravity)
{
    native->dynamicsWorld.setGravity(ToBullet(gravity));
}

void World::SetGroupFilter(GroupFilter* newFilter)
{
    // The new filter gains its reference before the old one loses its own, so setting the current
    // filter again cannot destroy it in between.
    if (newFilter)
        newFilter->AddReference();
    if (filter)
        filter->RemoveReference();
    filter = newFilter;
    // No revision is recorded yet, so the next Step finds a difference for a new filter with any
    // other revision and rebuilds the pairs.
    filterRevision = -1;
}

bool World::IsCollisionEnabled(uint32_t filterInfoA, uint32_t filterInfoB) const
{
    return !filter || filter->IsCollisionEnabled(filterInfoA, filterInfoB);
}

void World::UpdateCollisionFilter()
{
    filterRevision = filter ? filter->GetRevision() : -1;
    btDiscreteDynamicsWorld& bullet = native->dynamicsWorld;
    FilterRefresh refresh(native->pairFilter);
    // Removes the cached pairs that PairFilter now refuses. Pairs refused earlier are not in the
    // cache, so this walk cannot find the newly allowed ones.
    bullet.getPairCache()->processAllOverlappingPairs(&refresh, &native->dispatcher);
    // Pairs that were refused before may be allowed now: let the broadphase look at every object again.
    btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        bullet.refreshBroadphaseProxy(objects[i]);
}

// Recreates the broadphase proxy, which discards its cached pairs and offers its overlaps to
// PairFilter again with the present filter value. An object without a proxy has no pairs and is
// skipped.
void World::RefreshPairs(Collidable& collidable)
{
    btCollisionObject* object = collidable.GetNative().object;
    if (object && object->getBroadphaseHandle())
        native->dynamicsWorld.refreshBroadphaseProxy(object);
}

void World::Step(float stepLength)
{
    // Written as a negation so that NaN is refused too.
    if (!(stepLength > 0.0f))
        return;
    if (filter && filter->GetRevision() != filterRevision)
        UpdateCollisionFilter();
    // With a maximum of zero sub-steps Bullet takes a variable step: the whole length in one go,
    // instead of splitting it into fixed ones and keeping a remainder.
    native->dynamicsWorld.stepSimulation(stepLength, 0, stepLength);
    ++stepCount;
    lastStepLength = stepLength;
    AfterStep();
}

void World::ApplyActions(float stepLength)
{
    // Walks a copy so that Apply can change the list; an action added meanwhile first runs in the
    // next step.
    for (Action* action : std::vector<Action*>(actions)) {
        if (action->world == this)
            action->Apply(stepLength);
    }
}

void World::AfterStep()
{
    btCollisionDispatcher& dispatcher = native->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        Collidable* a = CollidableOf(manifold->getBody0());
        Collidable* b = CollidableOf(manifold->getBody1());
        Body* bodyA = a ? a->GetBody() : nullptr;
        Body* bodyB = b ? b->GetBody() : nullptr;
        if (!bodyA || !bodyB || (bodyA->GetContactCollectors().empty() && bodyB->GetContactCollectors().empty()))
            continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Bullet also keeps points that are slightly apart, with a positive distance;
            // penetrating ones have a negative distance. A gap of 0.004 counts as touching, one of
            // 0.02 does not.
            if (point.getDistance() > CONTACT_TOLERANCE)
                continue;
            // Collectors of either body receive this same contact: the point lies on B's surface
            // and the normal points from B to A, also for B's collectors.
            ContactPoint contact{bodyA, bodyB, FromBullet(point.getPositionWorldOnB()),
                                 FromBullet(point.m_normalWorldOnB), point.getDistance()};
            for (ContactCollector* collector : bodyA->GetContactCollectors())
                collector->Add(contact);
            for (ContactCollector* collector : bodyB->GetContactCollectors())
                collector->Add(contact);
        }
    }
    for (Phantom* phantom : phantoms) {
        if (phantom->GetKind() == Phantom::Kind::Aabb)
            static_cast<AabbPhantom*>(phantom)->UpdateOverlaps();
    }
    FreezeEscapedBodies();
}

void World::FreezeEscapedBodies()
{
    for (Body* body : bodies) {
        btRigidBody* rigid = GetRigidBody(*body);
        // A frozen body stays in the list, so this state test keeps it from being reported again
        // after each step.
        if (!body->IsDynamic() || rigid->getActivationState() == DISABLE_SIMULATION)
            continue;
        const btVector3& position = rigid->getCenterOfMassPosition();
        bool inside = true;
        // With an extent of 25000 a coordinate of 25000 is still inside and 25000.5 is not. NaN
        // and infinite coordinates count as outside, whatever the extent.
        for (int axis = 0; axis < 3; ++axis)
            inside = inside && std::isfinite(position[axis]) && std::fabs(position[axis]) <= extent;
        if (inside)
            continue;
        RaiseReport("World", "a body left the world extent and was frozen", __FILE__, __LINE__);
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        // Forced because setActivationState has no effect on a body in the DISABLE_DEACTIVATION
        // state.
        rigid->forceActivationState(DISABLE_SIMULATION);
    }
}

bool World::AddBody(Body* body)
{
    if (!body || body->world)
        return false;
    body->AddReference();
    body->world = this;
    bodies.push_back(body);
    native->dynamicsWorld.addRigidBody(GetRigidBody(*body), btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
    // This state keeps Bullet from putting the body to sleep while it stands still.
    if (body->IsKeyframed())
        GetRigidBody(*body)->forceActivationState(DISABLE_DEACTIVATION);
    return true;
}

// Everything that refers to the body is cleared first, while it is still in the world. The
// reference is released last, since that may destroy the body.
bool World::RemoveBody(Body* body)
{
    if (!body || body->world != this)
        return false;
    RemoveConstraintsAndActionsOf(body);
    ForgetInPhantoms(body);
    native->dynamicsWorld.removeRigidBody(GetRigidBody(*body));
    body->world = nullptr;
    Erase(bodies, body);
    body->RemoveReference();
    return true;
}

void World::RemoveConstraintsAndActionsOf(Body* body)
{
    // Both loops walk copies because RemoveConstraint and RemoveAction erase from the lists
    // themselves.
    for (Constraint* constraint : std::vector<Constraint*>(constraints)) {
        if (constraint->GetFirstBody() == body || constraint->GetSecondBody() == body)
            RemoveConstraint(constraint);
    }
    for (Action* action : std::vector<Action*>(actions)) {
        if (action->GetEntity() == body)
            RemoveAction(action);
    }
}

void World::ForgetInPhantoms(Collidable* collidable)
{
    // A phantom must not keep a collidable that left the world.
    for (Phantom* phantom : phantoms) {
        if (phantom->GetKind() == Phantom::Kind::Aabb)
            static_cast<AabbPhantom*>(phantom)->Forget(collidable);
    }
}

// A phantom without a collision object is kept only in the list, so broadphase queries cannot find
// it. An AABB phantom collects its overlaps at once instead of waiting for the next Step.
bool World::AddPhantom(Phantom* phantom)
{
    if (!phantom || phantom->world)
        return false;
    phantom->AddReference();
    phantom->world = this;
    phantoms.push_back(phantom);
    if (btCollisionObject* object = phantom->GetNative().object)
        native->dynamicsWorld.addCollisionObject(object, btBroadphaseProxy::SensorTrigger,
                                                 btBroadphaseProxy::AllFilter);
    if (phantom->GetKind() == Phantom::Kind::Aabb)
        static_cast<AabbPhantom*>(phantom)->UpdateOverlaps();
    return true;
}

bool World::RemovePhantom(Phantom* phantom)
{
    if (!phantom || phantom->world != this)
        return false;
    if (phantom->GetKind() == Phantom::Kind::Aabb)
        static_cast<AabbPhantom*>(phantom)->ForgetOverlaps();
    ForgetInPhantoms(phantom);
    if (btCollisionObject* object = phantom->GetNative().object)
        native->dynamicsWorld.removeCollisionObject(object);
    phantom->world = nullptr;
    Erase(phantoms, phantom);
    phantom->RemoveReference();
    return true;
}

bool World::AddAction(Action* action)
{
    // An action may have no entity; if it has one, the entity must be in this world, so that
    // RemoveBody can take the action out along with it.
    if (!action || action->world || (action->GetEntity() && action->GetEntity()->GetWorld() != this))
        return false;
    action->AddReference();
    action->world = this;
    actions.push_back(action);
    return true;
}

bool World::RemoveAction(Action* action)
{
    if (!action || action->world != this)
        return false;
    action->world = nullptr;
    Erase(actions, action);
    action->RemoveReference();
    return true;
}

bool World::AddConstraint(Constraint* constraint)
{
    if (!constraint || constraint->world)
        return false;
    Body* second = constraint->GetSecondBody();
    if (constraint->GetFirstBody()->GetWorld() != this || (second && second->GetWorld() != this)) {
        RaiseReport("World", "constraint added before its bodies", __FILE__, __LINE__);
        return false;
    }
    constraint->AddReference();
    constraint->world = this;
    constraints.push_back(constraint);
    // False leaves collisions between the two linked bodies enabled.
    native->dynamicsWorld.addConstraint(GetBulletConstraint(*constraint), false);
    return true;
}

bool World::RemoveConstraint(Constraint* constraint)
{
    if (!constraint || constraint->world != this)
        return false;
    native->dynamicsWorld.removeConstraint(GetBulletConstraint(*constraint));
    constraint->world = nullptr;
    Erase(constraints, constraint);
    constraint->RemoveReference();
    return true;
}

// On a miss the hit is left as it was, so callers must go by the return value. A ray from x 0 to x
// 10 that meets a surface at x 4 gives fraction 0.4.
bool World::CastRay(const RayInput& input, RayHit& hit) const
{
    ClosestRay callback(*this, input);
    native->dynamicsWorld.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit())
        return false;
    btVector3 normal = callback.m_hitNormalWorld;
    // Guards the division by the length: at about 1e-6 and below the normal becomes zero instead
    // of an unusable value.
    normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0, 0, 0);
    hit.collidable = CollidableOf(callback.m_collisionObject);
    hit.fraction = callback.m_closestHitFraction;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(normal);
    return true;
}

bool World::LinearCast(const Shape& castShape, const Transform& from, const Vector4& to, uint32_t filterInfo,
                       ShapeCastHit& hit) const
{
    if (!castShape.IsConvex())
        return false;
    btTransform start = ToBullet(from);
    // Only a target position is given, so the shape keeps its starting rotation and slides without
    // turning.
    btTransform end(start.getRotation(), ToBullet(to));
    ClosestSweep callback(*this, start.getOrigin(), end.getOrigin(), filterInfo);
    native->dynamicsWorld.convexSweepTest(static_cast<const btConvexShape*>(castShape.GetNative().shape.get()), start,
                                          end, callback);
    if (!callback.hasHit())
        return false;
    hit.collidable = CollidableOf(callback.m_hitCollisionObject);
    hit.fraction = callback.m_closestHitFraction;
    hit.point = FromBullet(callback.m_hitPointWorld);
    hit.normal = FromBullet(callback.m_hitNormalWorld.normalized());
    return true;
}

// Compares against the boxes stored in the broadphase, not the shapes, so a listed collidable need
// not touch the box. Results are appended to out, which is not cleared.
void World::GetAabbOverlaps(const Vector4& min, const Vector4& max, uint32_t filterInfo,
                            std::vector<Collidable*>& out) const
{
    AabbCollector collector(*this, filterInfo, out);
    native->broadphase.aabbTest(ToBullet(min), ToBullet(max), collector);
}

} // namespace phys
