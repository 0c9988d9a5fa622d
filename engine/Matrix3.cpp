/*
 * Column writes, matrix-vector products and the split of a rotation into Euler angles.
 */
#include "engine/Matrix3.h"

#include "engine/MathConstants.h"

#include <cmath>

void Matrix3::SetColumn(int column, float top, float middle, float bottom)
{
    m[column] = top;
    m[column + 3] = middle;
    m[column + 6] = bottom;
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return Vector3(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                   m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

bool Matrix3::ToEuler(float& a, float& b, float& c) const
{
    // At a pole the cosine of b is 0, so m[2], m[8], m[3] and m[4] vanish; a is taken from the top
    // row instead.
    if (m[5] <= -1.0f) {
        a = std::atan2(m[1], m[0]);
        b = HALF_PI;
        c = 0.0f;
        return false;
    }
    if (m[5] >= 1.0f) {
        a = std::atan2(-m[1], m[0]);
        b = -HALF_PI;
        c = 0.0f;
        return false;
    }
    a = std::atan2(m[2], m[8]);
    b = std::asin(-m[5]);
    c = std::atan2(m[3], m[4]);
    return true;
}
