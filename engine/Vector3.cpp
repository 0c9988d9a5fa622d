/*
 * Float arithmetic on three components, with lengths, products and the building of a basis. The
 * compound operators change the vector in place and the plain ones return a new one; operator/
 * goes through operator/= so that both treat a zero divisor alike.
 */
#include "engine/Vector3.h"

#include <cfloat>
#include <cmath>

void Vector3::Set(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

void Vector3::SetFromBytes(int r, int g, int b)
{
    Set(r / 255.0f, g / 255.0f, b / 255.0f);
}

Vector3 Vector3::operator+(const Vector3& v) const
{
    return Vector3(x + v.x, y + v.y, z + v.z);
}

Vector3 Vector3::operator-(const Vector3& v) const
{
    return Vector3(x - v.x, y - v.y, z - v.z);
}

Vector3 Vector3::operator*(float s) const
{
    return Vector3(x * s, y * s, z * s);
}

Vector3 Vector3::operator/(float s) const
{
    Vector3 result(*this);
    result /= s;
    return result;
}

Vector3& Vector3::operator+=(const Vector3& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vector3& Vector3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

Vector3& Vector3::operator/=(float s)
{
    if (s == 0.0f) {
        Set(FLT_MAX, FLT_MAX, FLT_MAX);
        return *this;
    }
    return *this *= 1.0f / s;
}

float Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

float Vector3::Dot(const Vector3& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

Vector3 Vector3::Cross(const Vector3& v) const
{
    return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

void Vector3::Normalize()
{
    float length = Length();
    Set(x / length, y / length, z / length);
}

float Vector3::Normalize(float epsilon)
{
    float length = Length();
    // Written as a negation so that a NaN length, which fails every comparison, is turned away
    // too.
    if (!(length > epsilon))
        return 0.0f;
    Set(x / length, y / length, z / length);
    return length;
}

Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

void MakeOrthonormalBasis(Vector3& u, Vector3& v, Vector3& n, bool normalized)
{
    if (!normalized)
        n.Normalize(1e-6f);
    // Dropping the smaller of x and y keeps the divisor away from 0 for a unit n. For n = (0, 1,
    // 0) the else branch gives u = (0, 0, -1), where the first branch would divide by 0.
    if (std::fabs(n.y) <= std::fabs(n.x)) {
        float length = std::sqrt(n.x * n.x + n.z * n.z);
        u.Set(-n.z / length, 0.0f, n.x / length);
    } else {
        float length = std::sqrt(n.y * n.y + n.z * n.z);
        u.Set(0.0f, n.z / length, -n.y / length);
    }
    // With n and u perpendicular and of length 1, v has length 1 without normalising; the n above
    // gives v = (-1, 0, 0).
    v = n.Cross(u);
}
