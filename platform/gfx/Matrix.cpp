/*
 * Builds, combines and inverts affine transforms stored as rows. Rotate and Translate build a
 * matrix and pass it to Transform, which joins it to the current one through operator*. That
 * product, point mapping and inversion all rest on TransformVector, which weights the rows by a
 * vector's components.
 */
#include "platform/gfx/Matrix.h"

#include <cmath>

namespace gfx
{
namespace
{

Vector RotateAbout(const Vector& v, const Vector& axis, float cosine, float sine)
{
    // Rodrigues' formula: right-handed turn of v about a unit axis.
    return v * cosine + Cross(axis, v) * sine + axis * (Dot(axis, v) * (1.0f - cosine));
}

} // namespace

Matrix Matrix::Rotation(const Vector& axis, float degrees)
{
    // The axis may have any length, but RotateAbout needs a unit one.
    Vector unit = Normalize(axis);
    float radians = degrees * 3.14159265358979f / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    Matrix m;
    // Each row is the image of a base axis: 90 degrees about z gives right = (0, 1, 0).
    m.right = RotateAbout({1.0f, 0.0f, 0.0f}, unit, cosine, sine);
    m.up = RotateAbout({0.0f, 1.0f, 0.0f}, unit, cosine, sine);
    m.at = RotateAbout({0.0f, 0.0f, 1.0f}, unit, cosine, sine);
    return m;
}

Matrix Matrix::Translation(const Vector& offset)
{
    Matrix m;
    m.pos = offset;
    return m;
}

Matrix Matrix::FromRotation(const Quaternion& q, const Vector& translation)
{
    Matrix m;
    m.right = {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z), 2.0f * (q.x * q.z - q.w * q.y)};
    m.up = {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z), 2.0f * (q.y * q.z + q.w * q.x)};
    m.at = {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    m.pos = translation;
    return m;
}

void Matrix::Rotate(const Vector& axis, float degrees, Combine combine)
{
    Transform(Rotation(axis, degrees), combine);
}

void Matrix::Translate(const Vector& offset, Combine combine)
{
    Transform(Translation(offset), combine);
}

void Matrix::Transform(const Matrix& other, Combine combine)
{
    // Order matters: with a 90 degree turn about z held, translating by (1, 0, 0) gives pos (0, 1,
    // 0) for Precat, as the turn acts on the offset, but (1, 0, 0) for Postcat.
    switch (combine) {
    case Combine::Replace:
        *this = other;
        break;
    case Combine::Precat:
        *this = other * *this;
        break;
    case Combine::Postcat:
        *this = *this * other;
        break;
    }
}

void Matrix::TransformPoints(Vector* out, const Vector* in, int count) const
{
    for (int i = 0; i < count; ++i) {
        // Each result is complete before it is stored, so out may be the same array as in.
        out[i] = TransformPoint(in[i]);
    }
}

Matrix Matrix::Inverse() const
{
    // The rows of the inverse of the 3x3 part are the cross products of its rows over the determinant.
    float determinant = Dot(right, Cross(up, at));
    // A uniform scale of 1e-7 has a determinant of about 1e-21 and already counts as singular.
    if (std::fabs(determinant) < 1e-20f) {
        return Matrix();
    }
    float s = 1.0f / determinant;
    Vector c0 = Cross(up, at) * s;
    Vector c1 = Cross(at, right) * s;
    Vector c2 = Cross(right, up) * s;
    Matrix m;
    // c0, c1 and c2 go in as columns: right dotted with c0 is 1 and with the other two 0, as the
    // identity needs.
    m.right = {c0.x, c1.x, c2.x};
    m.up = {c0.y, c1.y, c2.y};
    m.at = {c0.z, c1.z, c2.z};
    // Undoes the translation in the inverted axes, so the three rows must be set first.
    m.pos = m.TransformVector(pos) * -1.0f;
    return m;
}

Matrix operator*(const Matrix& first, const Matrix& second)
{
    Matrix m;
    m.right = second.TransformVector(first.right);
    m.up = second.TransformVector(first.up);
    m.at = second.TransformVector(first.at);
    // The position goes through as a point to pick up second's translation; the rows are
    // directions and must not.
    m.pos = second.TransformPoint(first.pos);
    return m;
}

int Matrix::Handedness() const
{
    // Negating one axis of the identity gives a determinant of -1, so a mirror.
    float determinant = Dot(Cross(right, up), at);
    return determinant > 0.0f ? 1 : determinant < 0.0f ? -1 : 0;
}

} // namespace gfx
