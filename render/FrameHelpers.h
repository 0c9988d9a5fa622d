#pragma once

class Quaternion;
class Vector3;

namespace gfx
{
class Frame;
struct Matrix;
} // namespace gfx

// Placing kit frames and matrices from the program's types. The kit takes degrees: the rotation's
// angle is converted with 180 / pi.

// Replaces the frame's transform by the rotation, then translates it by the position.
void SetFrameTransform(const Vector3& position, const Quaternion& rotation, gfx::Frame* frame);
// The same on a plain kit matrix.
void SetFramePose(gfx::Matrix& matrix, const Vector3& position, const Quaternion& rotation);
// The rotation of the kit matrix's right, up and at vectors.
void QuaternionFromRwMatrix(Quaternion& out, const gfx::Matrix& matrix);
