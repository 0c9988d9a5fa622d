#pragma once

#include "platform/gfx/Vector.h"

namespace gfx
{

// How a new transform joins a matrix: replace it, apply the new one first, or apply it after.
enum class Combine { Replace = 0, Precat = 1, Postcat = 2 };

// An affine transform as four row vectors: a point p maps to p.x right + p.y up + p.z at + pos.
// Rotations are right-handed, angles in degrees.
struct Matrix {
    Vector right{1.0f, 0.0f, 0.0f};
    Vector up{0.0f, 1.0f, 0.0f};
    Vector at{0.0f, 0.0f, 1.0f};
    Vector pos{};

    static Matrix Rotation(const Vector& axis, float degrees);
    static Matrix Translation(const Vector& offset);
    // The rotation of a unit quaternion, then the translation.
    static Matrix FromRotation(const Quaternion& rotation, const Vector& translation);

    void Rotate(const Vector& axis, float degrees, Combine combine);
    void Translate(const Vector& offset, Combine combine);
    void Transform(const Matrix& other, Combine combine);

    Vector TransformPoint(const Vector& point) const { return TransformVector(point) + pos; }
    Vector TransformVector(const Vector& v) const { return right * v.x + up * v.y + at * v.z; }
    void TransformPoints(Vector* out, const Vector* in, int count) const;
    // The inverse of a general affine transform; a singular matrix gives the identity.
    Matrix Inverse() const;
    // +1 where the transform keeps the turn of a triangle's corners, -1 where it mirrors it, 0 where it
    // flattens it.
    int Handedness() const;
};

// first * second applies first, then second.
Matrix operator*(const Matrix& first, const Matrix& second);

} // namespace gfx
