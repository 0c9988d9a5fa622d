/*
 * Writes a position and a quaternion into a kit frame or a bare kit matrix, and reads a quaternion
 * back from a matrix. Both writers go through KitRotation and use the same order of steps, so
 * equal input describes the same pose.
 */
#include "render/FrameHelpers.h"

#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Quaternion.h"
#include "platform/gfx/Frame.h"
#include "render/Frame.h"

namespace
{

// The rotation as a unit axis and an angle in degrees.
void KitRotation(const Quaternion& rotation, gfx::Vector& axis, float& degrees)
{
    float angle = 0.0f;
    Vector3 direction;
    rotation.ToAngleAxis(angle, direction);
    // The kit gets an axis of unit length; the small number is the tolerance handed to Normalize.
    direction.Normalize(1e-6f);
    axis = {direction.x, direction.y, direction.z};
    degrees = angle * RAD_TO_DEG;
}

} // namespace

void SetFrameTransform(const Vector3& position, const Quaternion& rotation, gfx::Frame* frame)
{
    gfx::Vector axis;
    float degrees = 0.0f;
    KitRotation(rotation, axis, degrees);
    // Replacing with the rotation discards the old pose. The position is appended afterwards, so
    // it is not turned by the rotation.
    frame->Rotate(axis, degrees, gfx::Combine::Replace);
    frame->Translate({position.x, position.y, position.z}, gfx::Combine::Postcat);
}

void SetFramePose(gfx::Matrix& matrix, const Vector3& position, const Quaternion& rotation)
{
    gfx::Vector axis;
    float degrees = 0.0f;
    KitRotation(rotation, axis, degrees);
    matrix.Rotate(axis, degrees, gfx::Combine::Replace);
    matrix.Translate({position.x, position.y, position.z}, gfx::Combine::Postcat);
}

void QuaternionFromRwMatrix(Quaternion& out, const gfx::Matrix& matrix)
{
    Matrix3 rotation;
    // Only the matrix's directions are taken, so its position has no influence on the result.
    Matrix3FromRwMatrix(rotation, matrix);
    out.SetFromMatrix(rotation);
}
