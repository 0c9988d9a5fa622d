/*
 * Wraps a Bullet rigid body whose transform sits at the centre of mass, while callers see a pose
 * at the shape's origin; GetTransform and SetTransform convert between the two. Create vets the
 * record, then the constructor builds the Bullet object massless and lets ApplyMotion give it
 * mass, flags and activation. Later motion changes pass through ApplyMotion too, so they zero the
 * velocities and, in a world, reinsert the body. The mass, inertia and dynamicType outlive a fixed
 * or keyframed spell.
 */
#include "platform/phys/Body.h"

#include "platform/phys/ContactCollector.h"
#include "platform/phys/ErrorHandler.h"
#include "platform/phys/Native.h"
#include "platform/phys/World.h"

namespace phys
{

namespace
{

// Members are destroyed in reverse order, which would free offsetShape while body still points at
// it, so ~Body resets body first by hand.
struct BodyNative : Collidable::Native {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> offsetShape; // the shape moved so that Bullet's origin is the centre of mass
};

BodyNative& NativeOf(const Body& body)
{
    return static_cast<BodyNative&>(body.GetNative());
}

bool HasUnsetInertia(const Matrix3& inertia)
{
    return inertia.m[0][0] < 0.0f || inertia.m[1][1] < 0.0f || inertia.m[2][2] < 0.0f;
}

} // namespace

btRigidBody* GetRigidBody(const Body& body)
{
    return NativeOf(body).body.get();
}

BodyInfo::BodyInfo()
{
    for (int i = 0; i < 3; ++i)
        inertia.m[i][i] = -1.0f;
}

void BodyInfo::SetMassProperties(const MassProperties& properties)
{
    mass = properties.mass;
    inertia = properties.inertia;
    centerOfMass = properties.centerOfMass;
}

bool BodyInfo::SetShapeAndMass(Shape* solid, float bodyMass, MotionType dynamicMotion)
{
    if (bodyMass == 0.0f) {
        shape = solid;
        motionType = MotionType::Fixed;
        return true;
    }
    MassProperties properties;
    if (!solid || !solid->GetMassProperties(bodyMass, properties))
        return false;
    shape = solid;
    SetMassProperties(properties);
    motionType = dynamicMotion;
    return true;
}

Body* Body::Create(const BodyInfo& info)
{
    const char* problem = nullptr;
    bool dynamic = info.motionType == MotionType::SphereInertia || info.motionType == MotionType::BoxInertia;
    // The chain stops at the first problem, so the later tests can rely on a shape; !(mass > 0)
    // also turns away NaN.
    if (!info.shape)
        problem = "body without shape";
    else if (info.motionType == MotionType::Unset)
        problem = "body without motion type";
    else if (dynamic && !(info.mass > 0.0f))
        problem = "dynamic body without mass";
    else if (dynamic && info.shape->GetType() == ShapeType::Mesh)
        problem = "a triangle mesh cannot be dynamic";
    if (problem) {
        RaiseReport("Body", problem, __FILE__, __LINE__);
        return nullptr;
    }
    return new Body(info, info.shape);
}

Body::Body(const BodyInfo& info, Shape* bodyShape)
    : Collidable(false, new BodyNative), shape(bodyShape), mass(info.mass > 0.0f ? info.mass : 0.0f),
      inertia(info.inertia), centerOfMass(info.centerOfMass), contactSettingB(info.contactSettingB),
      quality(info.quality)
{
    shape->AddReference();
    // One negative diagonal entry discards the whole given tensor. The shape is asked with the
    // clamped mass, so the record's default of -1 counts as 0.
    if (HasUnsetInertia(inertia)) {
        MassProperties solid;
        inertia = shape->GetMassProperties(mass, solid) ? solid.inertia : Matrix3{};
    }
    if (info.motionType == MotionType::SphereInertia || info.motionType == MotionType::BoxInertia)
        dynamicType = info.motionType;

    BodyNative& native = NativeOf(*this);
    btRigidBody::btRigidBodyConstructionInfo construction(0.0f, nullptr, shape->GetNative().shape.get());
    construction.m_friction = info.friction;
    construction.m_restitution = info.restitution;
    construction.m_linearDamping = info.linearDamping;
    construction.m_angularDamping = info.angularDamping;
    native.body = std::make_unique<btRigidBody>(construction);
    native.object = native.body.get();
    native.body->setUserPointer(static_cast<Collidable*>(this));
    SetFilterInfo(info.filterInfo);
    UpdateOffsetShape();
    // The motion comes first because SetTransform treats a keyframed body differently.
    ApplyMotion(info.motionType);
    SetTransform(Transform{info.position, info.rotation});
}

Body::~Body()
{
    for (ContactCollector* collector : std::vector<ContactCollector*>(collectors))
        collector->Detach();
    BodyNative& native = NativeOf(*this);
    // Users go before what they use: the body points at the compound or the shape, and the
    // compound points at the shape.
    native.body.reset();
    native.offsetShape.reset();
    shape->RemoveReference();
}

Transform Body::GetTransform() const
{
    const btTransform& center = NativeOf(*this).body->getWorldTransform();
    btVector3 origin = center.getOrigin() - center.getBasis() * ToBullet(centerOfMass);
    return Transform{FromBullet(origin), FromBullet(center.getRotation())};
}

// With position (10,0,0), a quarter turn about z and centre of mass (1,0,0), the centre turns to
// (0,1,0) and Bullet's origin becomes (10,1,0); GetTransform subtracts the same (0,1,0) to return
// (10,0,0).
void Body::SetTransform(const Transform& transform)
{
    btRigidBody* body = NativeOf(*this).body.get();
    btQuaternion rotation = ToBullet(transform.rotation);
    rotation = rotation.length2() > 1e-12f ? rotation.normalized() : btQuaternion::getIdentity();
    btTransform center(rotation, ToBullet(transform.position));
    center.setOrigin(center.getOrigin() + center.getBasis() * ToBullet(centerOfMass));
    body->setWorldTransform(center);
    // A keyframed body's velocity comes from the move between its interpolation pose and this one.
    if (!IsKeyframed())
        body->setInterpolationWorldTransform(center);
    body->activate(true);
    if (GetWorld())
        GetBulletWorld(*GetWorld())->updateSingleAabb(body);
}

Vector4 Body::GetPosition() const
{
    return GetTransform().position;
}

void Body::SetPosition(const Vector4& position)
{
    SetTransform(Transform{position, GetRotation()});
}

Quaternion Body::GetRotation() const
{
    return FromBullet(NativeOf(*this).body->getWorldTransform().getRotation());
}

// Turns about the shape's origin, so a centre of mass away from it swings to a new place.
void Body::SetRotation(const Quaternion& rotation)
{
    SetTransform(Transform{GetPosition(), rotation});
}

Vector4 Body::GetLinearVelocity() const
{
    return FromBullet(NativeOf(*this).body->getLinearVelocity());
}

void Body::SetLinearVelocity(const Vector4& velocity)
{
    Activate();
    NativeOf(*this).body->setLinearVelocity(ToBullet(velocity));
}

Vector4 Body::GetAngularVelocity() const
{
    return FromBullet(NativeOf(*this).body->getAngularVelocity());
}

void Body::SetAngularVelocity(const Vector4& velocity)
{
    Activate();
    NativeOf(*this).body->setAngularVelocity(ToBullet(velocity));
}

void Body::ApplyForceAtPoint(const Vector4& force, const Vector4& worldPoint)
{
    Activate();
    btRigidBody* body = NativeOf(*this).body.get();
    // Bullet takes the lever arm from the centre of mass: with the centre at (2,0,0), a force
    // (0,10,0) at (5,0,0) has arm (3,0,0) and torque 30 about z.
    body->applyForce(ToBullet(force), ToBullet(worldPoint) - body->getCenterOfMassPosition());
}

void Body::ApplyLinearImpulse(const Vector4& impulse)
{
    Activate();
    NativeOf(*this).body->applyCentralImpulse(ToBullet(impulse));
}

void Body::Activate()
{
    if (GetWorld())
        NativeOf(*this).body->activate(true);
}

void Body::Deactivate()
{
    btRigidBody* body = NativeOf(*this).body.get();
    // A keyframed body carries DISABLE_DEACTIVATION; forcing sleep would overwrite it, and a later
    // wake-up would not bring it back.
    if (GetWorld() && body->getActivationState() != DISABLE_DEACTIVATION)
        body->forceActivationState(ISLAND_SLEEPING);
}

bool Body::IsActive() const
{
    return GetWorld() && NativeOf(*this).body->isActive();
}

float Body::GetFriction() const
{
    return NativeOf(*this).body->getFriction();
}

void Body::SetFriction(float friction)
{
    NativeOf(*this).body->setFriction(friction);
}

float Body::GetRestitution() const
{
    return NativeOf(*this).body->getRestitution();
}

void Body::SetRestitution(float restitution)
{
    NativeOf(*this).body->setRestitution(restitution);
}

void Body::SetMassProperties(float newMass, const Matrix3& newInertia)
{
    mass = newMass;
    inertia = newInertia;
    // Other motions just store the values for the next dynamic spell; a dynamic body takes them
    // now and comes to rest, as ApplyMotion clears its velocities.
    if (IsDynamic())
        ApplyMotion(motionType);
}

void Body::SetCenterOfMass(const Vector4& bodySpaceCenter)
{
    // The pose is read with the old centre and set again with the new one, so the shape stays put:
    // unrotated at x 10, with the centre moving from 1 to 3, Bullet's origin goes from 11 to 13.
    Transform pose = GetTransform();
    centerOfMass = bodySpaceCenter;
    UpdateOffsetShape();
    SetTransform(pose);
    if (GetWorld())
        ReinsertBody(*GetWorld(), *this);
}

void Body::Fix()
{
    // Keeps a second Fix from saving Fixed as the motion to return to.
    if (IsFixed())
        return;
    motionBeforeFix = motionType;
    fixedByFix = true;
    ApplyMotion(MotionType::Fixed);
}

void Body::Unfix()
{
    if (!fixedByFix)
        return;
    fixedByFix = false;
    ApplyMotion(motionBeforeFix);
}

void Body::SetKeyframed(bool keyframed)
{
    // A fixed body asked for false also leaves here and stays fixed.
    if (keyframed == IsKeyframed())
        return;
    ApplyMotion(keyframed ? MotionType::Keyframed : dynamicType);
}

void Body::ApplyMotion(MotionType type)
{
    btRigidBody* body = NativeOf(*this).body.get();
    bool dynamic = type == MotionType::SphereInertia || type == MotionType::BoxInertia;
    // Refusing before anything changes leaves the old motion whole, for example when a keyframed
    // body made without mass is asked to become dynamic.
    if (dynamic && (mass <= 0.0f || shape->GetType() == ShapeType::Mesh)) {
        RaiseReport("Body", "body has no mass properties for a dynamic motion", __FILE__, __LINE__);
        return;
    }
    motionType = type;
    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    if (dynamic) {
        dynamicType = type;
        // Bullet takes a diagonal alone, so off-diagonal terms play no part; for a sphere, 2, 4
        // and 6 become 4 about each axis.
        btVector3 diagonal(inertia.m[0][0], inertia.m[1][1], inertia.m[2][2]);
        if (type == MotionType::SphereInertia) {
            float mean = (diagonal.x() + diagonal.y() + diagonal.z()) / 3.0f;
            diagonal.setValue(mean, mean, mean);
        }
        body->setCollisionFlags(flags);
        body->setMassProps(mass, diagonal);
        // setActivationState would not leave DISABLE_DEACTIVATION, so a formerly keyframed body
        // needs the forced call to be able to sleep again.
        body->forceActivationState(ACTIVE_TAG);
    } else {
        flags |=
            type == MotionType::Fixed ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->forceActivationState(type == MotionType::Keyframed ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    body->updateInertiaTensor();
    // Equal poses mean that a body turned keyframed starts with no velocity left over from an
    // earlier move.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    // Bullet sorts static from moving bodies when they are added, so a changed motion needs a new
    // insertion.
    if (GetWorld())
        ReinsertBody(*GetWorld(), *this);
}

void Body::UpdateOffsetShape()
{
    BodyNative& native = NativeOf(*this);
    btCollisionShape* own = shape->GetNative().shape.get();
    btVector3 offset = ToBullet(centerOfMass);
    if (offset.isZero()) {
        native.body->setCollisionShape(own);
        native.offsetShape.reset();
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    // The shift by -offset cancels the one SetTransform adds: centre (1,0,0) puts the shape at
    // (-1,0,0) from Bullet's origin.
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), -offset), own);
    native.body->setCollisionShape(compound.get());
    // This assignment frees the previous compound, so the body has to point at the new one
    // already.
    native.offsetShape = std::move(compound);
}

} // namespace phys
