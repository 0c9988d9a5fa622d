#pragma once

#include "engine/HavokVector4.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"
#include "platform/phys/Math.h"

// Conversions between the game's math types and the physics kit's. The kit keeps quaternions vector part
// first; the game keeps the scalar first.
inline phys::Vector4 ToKit(const Vector3& v)
{
    return phys::Vector4{v.x, v.y, v.z, 0.0f};
}

inline phys::Vector4 ToKit(const HavokVector4& v)
{
    return phys::Vector4{v.x, v.y, v.z, v.w};
}

inline phys::Quaternion ToKit(const Quaternion& q)
{
    HavokQuaternion kit = q.ToHavok();
    return phys::Quaternion{kit.x, kit.y, kit.z, kit.w};
}

inline Vector3 FromKit(const phys::Vector4& v)
{
    return Vector3(v.x, v.y, v.z);
}

inline Quaternion FromKit(const phys::Quaternion& q)
{
    return Quaternion(HavokQuaternion{q.x, q.y, q.z, q.w});
}
