/*
 * Builds an upright frame from a ground normal and turns it into a rotation.
 */
#include "game/GroundTilt.h"

#include "engine/Matrix3.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace
{

constexpr float MIN_LENGTH = 1e-4f;

} // namespace

bool GroundTilt(const Vector3& normal, Quaternion& tilt)
{
    if (normal.Length() < MIN_LENGTH)
        return false;
    Vector3 up = normal * (1.0f / normal.Length());
    // X without its part along up: for up (0.6, 0.8, 0) this is (0.64, -0.48, 0), and (0.8, -0.6,
    // 0) at unit length.
    Vector3 side = VECTOR3_X - up * VECTOR3_X.Dot(up);
    if (side.Length() < MIN_LENGTH)
        return false;
    side = side * (1.0f / side.Length());
    Vector3 ahead = side.Cross(up);
    Matrix3 rows(side.x, side.y, side.z, up.x, up.y, up.z, ahead.x, ahead.y, ahead.z);
    tilt.SetFromTransposedMatrix(rows);
    return true;
}
