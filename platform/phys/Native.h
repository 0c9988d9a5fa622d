#pragma once

// The Bullet side of the kit. Only the kit's own sources include this header.
#include "platform/phys/Collidable.h"
#include "platform/phys/Math.h"
#include "platform/phys/Shape.h"

#include <btBulletDynamicsCommon.h>

#include <memory>

static_assert(sizeof(btScalar) == 4, "the physics kit needs Bullet's single-precision build");

namespace phys
{

inline btVector3 ToBullet(const Vector4& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline Vector4 FromBullet(const btVector3& v)
{
    return Vector4{v.x(), v.y(), v.z(), 0.0f};
}

inline btQuaternion ToBullet(const Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Quaternion FromBullet(const btQuaternion& q)
{
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

inline btTransform ToBullet(const Transform& t)
{
    return btTransform(ToBullet(t.rotation), ToBullet(t.position));
}

inline Transform FromBullet(const btTransform& t)
{
    return Transform{FromBullet(t.getOrigin()), FromBullet(t.getRotation())};
}

inline btMatrix3x3 ToBullet(const Matrix3& m)
{
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}

inline Matrix3 FromBullet(const btMatrix3x3& b)
{
    Matrix3 m;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            m.m[row][column] = b[row][column];
    }
    return m;
}

struct Collidable::Native {
    virtual ~Native() = default;
    btCollisionObject* object = nullptr; // the Bullet object of a body or shape phantom; null for an AABB phantom
};

// The kit collidable behind a Bullet object (every kit object stores itself as the user pointer).
inline Collidable* CollidableOf(const btCollisionObject* object)
{
    return object ? static_cast<Collidable*>(object->getUserPointer()) : nullptr;
}

struct Shape::Native {
    explicit Native(btCollisionShape* shape) : shape(shape) {}
    virtual ~Native() = default;
    std::unique_ptr<btCollisionShape> shape;
};

class Body;
class World;
btDiscreteDynamicsWorld* GetBulletWorld(const World& world);
// Takes a body out of the Bullet world and puts it back, so that Bullet sees a changed motion or shape.
void ReinsertBody(World& world, Body& body);
btRigidBody* GetRigidBody(const Body& body);

class Constraint;
btTypedConstraint* GetBulletConstraint(Constraint& constraint);

struct MeshData;
class MeshTree;
// Over the caller's arrays, no copy, with the bounds the tree keeps for the mesh it was made for.
btTriangleIndexVertexArray* MakeMeshArray(const MeshTree& tree, const MeshData& mesh);
btOptimizedBvh* GetTreeBvh(const MeshTree& tree);

// Whether a point lies inside the solid part of a shape placed at a transform (concave meshes have no inside).
bool ShapeContainsPoint(const btCollisionShape* shape, const btTransform& transform, const btVector3& point);

// Unit-density helpers: the inertia of a solid about its centroid, moved, rotated or summed.
btMatrix3x3 ShiftInertia(const btMatrix3x3& inertiaAboutCentroid, float mass, const btVector3& offset);
void AddVolume(MassProperties& sum, const MassProperties& part);

} // namespace phys
