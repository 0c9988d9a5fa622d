#pragma once

#include "engine/Vector3.h"

// The physics kit's four-float vector layout; settings list only x, y and z.
struct HavokVector4 {
    float x;
    float y;
    float z;
    float w;
};

inline HavokVector4 ToHavok(const Vector3& v)
{
    return HavokVector4{v.x, v.y, v.z, 0.0f};
}

inline Vector3 FromHavok(const HavokVector4& v)
{
    return Vector3(v.x, v.y, v.z);
}
