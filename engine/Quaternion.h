#pragma once

#include "engine/Vector3.h"

class Matrix3;

// The physics kit's quaternion layout: x, y, z first, w last.
struct HavokQuaternion {
    float x;
    float y;
    float z;
    float w;
};

// A rotation, stored scalar first.
class Quaternion
{
public:
    constexpr Quaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Quaternion(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    // The axis is used as given: callers pass unit axes.
    Quaternion(float angle, const Vector3& axis);
    explicit Quaternion(const HavokQuaternion& q);

    float GetW() const { return w; }
    void SetW(float newW) { w = newW; }
    Vector3 GetVector() const { return Vector3(x, y, z); }
    void SetVector(const Vector3& v);
    void SetFromAngleAxis(float angle, const Vector3& axis);
    void Set(const HavokQuaternion& q);
    HavokQuaternion ToHavok() const;

    Quaternion operator+(const Quaternion& q) const;
    Quaternion operator*(float s) const;
    // Hamilton product this * q.
    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q);
    float Dot(const Quaternion& q) const;
    // Conjugate over the squared norm; the zero quaternion when the norm is not positive.
    Quaternion Inverse() const;

    void ToMatrix(Matrix3& out) const;
    Vector3 Rotate(const Vector3& v) const;
    void SetFromMatrix(const Matrix3& m);
    void SetFromTransposedMatrix(const Matrix3& m);
    // Angle in [0, 2 pi]; a rotation with x, y, z all zero gives angle 0 about (1, 0, 0).
    void ToAngleAxis(float& angle, Vector3& axis) const;

    float w;
    float x;
    float y;
    float z;
};

Quaternion operator*(float s, const Quaternion& q);

// Spherical interpolation from a (t = 0) to b (t = 1). No sign flip: opposite hemispheres go the long way.
void Slerp(Quaternion& out, float t, const Quaternion& a, const Quaternion& b);

// Euler angles of q in radians.
void QuaternionToEuler(const Quaternion& q, float& a, float& b, float& c);

inline constexpr Quaternion QUATERNION_ZERO(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr Quaternion QUATERNION_IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
