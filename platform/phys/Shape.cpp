#include "platform/phys/Shape.h"

// The box's inline plane function, which a box class of ours emits, reads a vector that GCC cannot follow
// (clang does not warn, nor know the warning); the library's own build makes the same code.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#ifndef __clang__
#pragma GCC diagnostic pop
#endif

#include "platform/phys/Native.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>

namespace phys
{

namespace
{

void SetDiagonal(MassProperties& out, float volume, float ix, float iy, float iz)
{
    out = MassProperties{};
    out.mass = volume;
    out.volume = volume;
    out.inertia.m[0][0] = ix;
    out.inertia.m[1][1] = iy;
    out.inertia.m[2][2] = iz;
}

// The faces of boxes already made, by the exact bits of their dimensions and margin: the soldiers and the
// on-foot controller make and resize their boxes at every load, and finding a box's faces is dear.
constexpr size_t KEPT_BOX_FACES = 256;
using BoxKey = std::array<uint32_t, 4>;
std::map<BoxKey, std::unique_ptr<btConvexPolyhedron>> boxFaces;
int faceBuilds = 0;

// A box whose faces come from the table when a box of its size was made before.
class FacedBox : public btBoxShape
{
public:
    FacedBox() : btBoxShape(btVector3(1, 1, 1)) {}

    void InitializeFaces()
    {
        const btVector3& dimensions = getImplicitShapeDimensions();
        float values[4] = {dimensions.x(), dimensions.y(), dimensions.z(), getMargin()};
        BoxKey key;
        std::memcpy(key.data(), values, sizeof values);
        auto found = boxFaces.find(key);
        if (found == boxFaces.end()) {
            initializePolyhedralFeatures();
            ++faceBuilds;
            if (m_polyhedron && boxFaces.size() < KEPT_BOX_FACES)
                boxFaces.emplace(key, std::make_unique<btConvexPolyhedron>(*m_polyhedron));
            return;
        }
        delete m_polyhedron;
        m_polyhedron = new btConvexPolyhedron(*found->second);
    }
};

} // namespace

Shape::Shape(ShapeType type, Native* native) : type(type), native(native)
{
    native->shape->setUserPointer(this);
}

Shape::~Shape()
{
    delete native;
}

bool Shape::IsConvex() const
{
    return native->shape->isConvex();
}

void Shape::GetAabb(const Transform& transform, Vector4& min, Vector4& max) const
{
    btVector3 low, high;
    native->shape->getAabb(ToBullet(transform), low, high);
    min = FromBullet(low);
    max = FromBullet(high);
}

bool Shape::GetVolumeProperties(MassProperties&) const
{
    return false;
}

bool Shape::GetMassProperties(float mass, MassProperties& out) const
{
    if (!GetVolumeProperties(out) || out.volume <= 0.0f)
        return false;
    float density = mass / out.volume;
    out.mass = mass;
    for (auto& row : out.inertia.m) {
        for (float& value : row)
            value *= density;
    }
    return true;
}

BoxShape* BoxShape::Create(const Vector4& halfExtents, float margin)
{
    BoxShape* box = new BoxShape(new Native(new FacedBox()), margin);
    box->SetHalfExtents(halfExtents);
    return box;
}

Vector4 BoxShape::GetHalfExtents() const
{
    return FromBullet(static_cast<btBoxShape*>(GetNative().shape.get())->getHalfExtentsWithMargin());
}

void BoxShape::SetHalfExtents(const Vector4& halfExtents)
{
    auto* box = static_cast<FacedBox*>(GetNative().shape.get());
    btVector3 half = ToBullet(halfExtents).absolute();
    // Bullet keeps its margin inside the box; a thin box gets a thinner margin.
    float boxMargin = std::min(margin, 0.1f * half.minAxis());
    box->setMargin(boxMargin);
    box->setImplicitShapeDimensions(half - btVector3(boxMargin, boxMargin, boxMargin));
    // Face data gives full contact manifolds against triangles, so a box lands flat instead of tumbling.
    box->InitializeFaces();
}

int BoxShape::GetFaceBuildCount()
{
    return faceBuilds;
}

bool BoxShape::GetVolumeProperties(MassProperties& out) const
{
    Vector4 h = GetHalfExtents();
    float volume = 8.0f * h.x * h.y * h.z;
    SetDiagonal(out, volume, volume / 3.0f * (h.y * h.y + h.z * h.z), volume / 3.0f * (h.x * h.x + h.z * h.z),
                volume / 3.0f * (h.x * h.x + h.y * h.y));
    return true;
}

SphereShape* SphereShape::Create(float radius)
{
    return new SphereShape(new Native(new btSphereShape(radius)));
}

float SphereShape::GetRadius() const
{
    return static_cast<btSphereShape*>(GetNative().shape.get())->getRadius();
}

bool SphereShape::GetVolumeProperties(MassProperties& out) const
{
    float r = GetRadius();
    float volume = 4.0f / 3.0f * SIMD_PI * r * r * r;
    float i = 0.4f * volume * r * r;
    SetDiagonal(out, volume, i, i, i);
    return true;
}

CapsuleShape* CapsuleShape::Create(float radius, float height)
{
    return new CapsuleShape(new Native(new btCapsuleShape(radius, height)));
}

float CapsuleShape::GetRadius() const
{
    return static_cast<btCapsuleShape*>(GetNative().shape.get())->getRadius();
}

float CapsuleShape::GetHeight() const
{
    return 2.0f * static_cast<btCapsuleShape*>(GetNative().shape.get())->getHalfHeight();
}

bool CapsuleShape::GetVolumeProperties(MassProperties& out) const
{
    float r = GetRadius();
    float halfHeight = 0.5f * GetHeight();
    float cylinder = SIMD_PI * r * r * 2.0f * halfHeight;
    float spheres = 4.0f / 3.0f * SIMD_PI * r * r * r;
    // Each half sphere has its centroid 3r/8 from its flat face and 83/320 m r^2 about it, across the axis.
    float d = halfHeight + 0.375f * r;
    float across =
        cylinder * (0.25f * r * r + halfHeight * halfHeight / 3.0f) + spheres * (83.0f / 320.0f * r * r + d * d);
    float along = 0.5f * cylinder * r * r + 0.4f * spheres * r * r;
    SetDiagonal(out, cylinder + spheres, across, along, across);
    return true;
}

bool ShapeContainsPoint(const btCollisionShape* shape, const btTransform& transform, const btVector3& point)
{
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (ShapeContainsPoint(compound->getChildShape(i), transform * compound->getChildTransform(i), point))
                return true;
        }
        return false;
    }
    // Boxes and spheres exactly: the general test below counts points within a margin of the surface as
    // inside, and a bullet's step that starts a centimetre before a body must still hit it.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 local = transform.invXform(point).absolute();
        btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        return local.x() < half.x() && local.y() < half.y() && local.z() < half.z();
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return point.distance(transform.getOrigin()) < static_cast<const btSphereShape*>(shape)->getRadius();
    if (!shape->isConvex())
        return false;
    // The margin belongs to the solid: a sphere is all margin.
    auto* convex = static_cast<const btConvexShape*>(shape);
    btGjkEpaSolver2::sResults results;
    return btGjkEpaSolver2::SignedDistance(point, convex->getMargin(), convex, transform, results) < 0.0f;
}

btMatrix3x3 ShiftInertia(const btMatrix3x3& inertia, float mass, const btVector3& offset)
{
    btMatrix3x3 shifted = inertia;
    float squared = offset.length2();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            shifted[row][column] += mass * ((row == column ? squared : 0.0f) - offset[row] * offset[column]);
    }
    return shifted;
}

void AddVolume(MassProperties& sum, const MassProperties& part)
{
    float total = sum.mass + part.mass;
    if (total <= 0.0f)
        return;
    btVector3 centroid = (ToBullet(sum.centerOfMass) * sum.mass + ToBullet(part.centerOfMass) * part.mass) / total;
    btMatrix3x3 inertia = ShiftInertia(ToBullet(sum.inertia), sum.mass, ToBullet(sum.centerOfMass) - centroid);
    btMatrix3x3 partInertia = ShiftInertia(ToBullet(part.inertia), part.mass, ToBullet(part.centerOfMass) - centroid);
    sum.inertia = FromBullet(inertia + partInertia);
    sum.centerOfMass = FromBullet(centroid);
    sum.mass = total;
    sum.volume += part.volume;
}

} // namespace phys
