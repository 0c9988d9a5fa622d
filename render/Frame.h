#pragma once

#include "platform/gfx/Matrix.h"

class Matrix3;
class Quaternion;
class Vector3;

namespace gfx
{
class Frame;
} // namespace gfx

// A handle on one kit frame, through which clumps, lights, cameras and controls move their frames.
// The handle does not own the frame. Angles are radians here and degrees in the kit.
class Frame
{
public:
    explicit Frame(gfx::Frame* frame) : frame(frame) {}

    void Translate(const Vector3& vector, gfx::Combine combine);
    void Rotate(const Vector3& axis, float angle, gfx::Combine combine);
    // Replaces the whole transform, translation included, by the rotation.
    void SetAxisRotation(const Vector3& axis, float angle);
    void SetRotation(const Quaternion& rotation);

private:
    gfx::Frame* frame;
};

// Columns 0, 1 and 2 of the result are the kit matrix's right, up and at vectors.
void Matrix3FromRwMatrix(Matrix3& out, const gfx::Matrix& matrix);
