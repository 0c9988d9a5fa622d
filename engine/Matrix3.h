#pragma once

#include "engine/Vector3.h"

// A 3 x 3 matrix stored row by row: m[row * 3 + column]. Vectors are columns: v' = M v.
class Matrix3
{
public:
    constexpr Matrix3() : m{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    constexpr Matrix3(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
    {
    }

    void SetColumn(int column, float top, float middle, float bottom);
    Vector3 operator*(const Vector3& v) const;
    // Angles a, b, c of the rotation; false (with c = 0) when b is at a pole and a absorbs the roll.
    bool ToEuler(float& a, float& b, float& c) const;

    float m[9];
};

inline constexpr Matrix3 MATRIX3_ZERO(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Matrix3 MATRIX3_IDENTITY(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
