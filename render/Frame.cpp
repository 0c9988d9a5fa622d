/*
 * Passes moves and turns on to a kit frame, converting vectors and angles on the way. SetRotation
 * splits a quaternion into axis and angle and ends, through SetAxisRotation, in Rotate, so the
 * degree conversion happens in one place.
 */
#include "render/Frame.h"

#include "engine/Matrix3.h"
#include "engine/Quaternion.h"
#include "platform/gfx/Frame.h"

namespace
{

// The single-precision pi that the degree conversion has always used, slightly below the true value.
constexpr float KIT_PI = 3.1415925f;

gfx::Vector ToKit(const Vector3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

void Frame::Translate(const Vector3& vector, gfx::Combine combine)
{
    frame->Translate(ToKit(vector), combine);
}

void Frame::Rotate(const Vector3& axis, float angle, gfx::Combine combine)
{
    // Half of pi comes out as about 90 degrees.
    frame->Rotate(ToKit(axis), angle * 180.0f / KIT_PI, combine);
}

void Frame::SetAxisRotation(const Vector3& axis, float angle)
{
    Rotate(axis, angle, gfx::Combine::Replace);
}

void Frame::SetRotation(const Quaternion& rotation)
{
    float angle;
    Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    if (angle != 0.0f) {
        SetAxisRotation(axis, angle);
    } else {
        // With no turn the axis has no meaning, so a fixed one is used. The call is still needed,
        // since it replaces the frame's earlier transform.
        SetAxisRotation(VECTOR3_X, 0.0f);
    }
}

void Matrix3FromRwMatrix(Matrix3& out, const gfx::Matrix& matrix)
{
    // The matrix's translation is left out; only its three direction vectors are copied.
    out.SetColumn(0, matrix.right.x, matrix.right.y, matrix.right.z);
    out.SetColumn(1, matrix.up.x, matrix.up.y, matrix.up.z);
    out.SetColumn(2, matrix.at.x, matrix.at.y, matrix.at.z);
}
