/*
 * Rotations as quaternions, built from and converted to angle and axis, matrices, Euler angles and
 * Havok's type. The conversions to a rotation expect unit length, and nothing here normalises.
 * Rotate goes through ToMatrix, so both follow the same column-vector convention.
 */
#include "engine/Quaternion.h"

#include "engine/MathConstants.h"
#include "engine/Matrix3.h"

#include <algorithm>
#include <cmath>

namespace
{

// acos with its argument clamped to [-1, 1], so rounding never yields NaN.
float ClampedAcos(float value)
{
    if (value >= 1.0f)
        return 0.0f;
    if (value <= -1.0f)
        return PI;
    return std::acos(value);
}

} // namespace

Quaternion::Quaternion(float angle, const Vector3& axis)
{
    SetFromAngleAxis(angle, axis);
}

Quaternion::Quaternion(const HavokQuaternion& q)
{
    Set(q);
}

void Quaternion::SetVector(const Vector3& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
}

void Quaternion::SetFromAngleAxis(float angle, const Vector3& axis)
{
    // Half the angle goes in: a quarter turn about z gives w = z = 0.7071.
    float halfAngle = angle * 0.5f;
    w = std::cos(halfAngle);
    SetVector(axis * std::sin(halfAngle));
}

void Quaternion::Set(const HavokQuaternion& q)
{
    w = q.w;
    x = q.x;
    y = q.y;
    z = q.z;
}

HavokQuaternion Quaternion::ToHavok() const
{
    // Havok's order puts w last, while this class's constructor takes it first.
    return HavokQuaternion{x, y, z, w};
}

Quaternion Quaternion::operator+(const Quaternion& q) const
{
    return Quaternion(w + q.w, x + q.x, y + q.y, z + q.z);
}

Quaternion Quaternion::operator*(float s) const
{
    return Quaternion(w * s, x * s, y * s, z * s);
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    // The order matters: p * q rotates by q first, then by p.
    return Quaternion(w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
                      w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w);
}

Quaternion& Quaternion::operator*=(const Quaternion& q)
{
    *this = *this * q;
    return *this;
}

float Quaternion::Dot(const Quaternion& q) const
{
    return w * q.w + x * q.x + y * q.y + z * q.z;
}

Quaternion Quaternion::Inverse() const
{
    float norm = Dot(*this);
    // Written as a negation so that a NaN norm also ends here, as does a zero quaternion.
    if (!(norm > 0.0f))
        return QUATERNION_ZERO;
    return Quaternion(w / norm, -x / norm, -y / norm, -z / norm);
}

void Quaternion::ToMatrix(Matrix3& out) const
{
    out = Matrix3(1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y - 2.0f * w * z, 2.0f * x * z + 2.0f * w * y,
                  2.0f * x * y + 2.0f * w * z, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z - 2.0f * w * x,
                  2.0f * x * z - 2.0f * w * y, 2.0f * y * z + 2.0f * w * x, 1.0f - 2.0f * x * x - 2.0f * y * y);
}

Vector3 Quaternion::Rotate(const Vector3& v) const
{
    Matrix3 matrix;
    ToMatrix(matrix);
    return matrix * v;
}

void Quaternion::SetFromMatrix(const Matrix3& matrix)
{
    const float* m = matrix.m;
    float trace = m[0] + m[4] + m[8];
    // For a rotation the trace is 4ww - 1, so s is 2w and each difference, such as m[7] - m[5] =
    // 4wx, becomes a component when multiplied by f = 1 / (4w). A trace near -1 would make that
    // divisor vanish, hence the other path.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f);
        float f = 0.5f / s;
        w = s * 0.5f;
        x = (m[7] - m[5]) * f;
        y = (m[2] - m[6]) * f;
        z = (m[3] - m[1]) * f;
        return;
    }

    // Work from the largest diagonal element, where the square root is best conditioned.
    int i = 0;
    if (m[4] > m[0])
        i = 1;
    if (m[8] > m[i * 4])
        i = 2;
    // The cyclic order of i, j, k keeps the sign of w right whichever element is largest.
    static const int next[3] = {1, 2, 0};
    int j = next[i];
    int k = next[j];
    auto at = [m](int row, int column) { return m[row * 3 + column]; };

    // Here s is twice component i. A half turn about x has the diagonal 1, -1, -1: i is 0, s is 2,
    // and x becomes 1 with the rest 0.
    float s = std::sqrt(at(i, i) - at(j, j) - at(k, k) + 1.0f);
    float f = 0.5f / s;
    float vector[3];
    vector[i] = s * 0.5f;
    vector[j] = (at(i, j) + at(j, i)) * f;
    vector[k] = (at(i, k) + at(k, i)) * f;
    w = (at(k, j) - at(j, k)) * f;
    x = vector[0];
    y = vector[1];
    z = vector[2];
}

void Quaternion::SetFromTransposedMatrix(const Matrix3& matrix)
{
    const float* m = matrix.m;
    SetFromMatrix(Matrix3(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]));
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const
{
    float lengthSquared = x * x + y * y + z * z;
    // Without a vector part there is no axis to divide out, so a zero turn about x stands in.
    if (!(lengthSquared > 0.0f)) {
        angle = 0.0f;
        axis = VECTOR3_X;
        return;
    }
    angle = 2.0f * ClampedAcos(w);
    float length = std::sqrt(lengthSquared);
    axis.Set(x / length, y / length, z / length);
}

Quaternion operator*(float s, const Quaternion& q)
{
    return q * s;
}

void Slerp(Quaternion& out, float t, const Quaternion& a, const Quaternion& b)
{
    // For unit quaternions the dot product is the cosine of the angle between them.
    float angle = ClampedAcos(a.Dot(b));
    // The weights divide by the sine of this angle, which is close to 0 here. At 60 degrees and t
    // = 0.5 both weights are 0.577.
    if (std::fabs(angle) < 0.001f) {
        out = a;
        return;
    }
    float s = std::sin(angle);
    out = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
}

void QuaternionToEuler(const Quaternion& q, float& a, float& b, float& c)
{
    float ww = q.w * q.w;
    float xx = q.x * q.x;
    float yy = q.y * q.y;
    float zz = q.z * q.z;
    // These are matrix elements written out: a from m[3] and m[0], b from m[7] and m[8], c from
    // -m[6]. Matrix3::ToEuler splits the rotation differently, so the two sets of angles are not
    // interchangeable.
    a = std::atan2(2.0f * (q.x * q.y + q.w * q.z), ww + xx - yy - zz);
    b = std::atan2(2.0f * (q.y * q.z + q.w * q.x), ww - xx - yy + zz);
    // Rounding can carry the sine of a quarter turn just past 1.
    c = std::asin(std::clamp(-2.0f * (q.x * q.z - q.w * q.y), -1.0f, 1.0f));
}
