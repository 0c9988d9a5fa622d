/*
 * Checks that position and rotation reach a frame or matrix unchanged and can be read back.
 */
#include "render/FrameHelpers.h"
#include "engine/MathConstants.h"
#include "engine/Quaternion.h"
#include "platform/gfx/Frame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void ExpectVector(const gfx::Vector& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(FrameHelpersTest, AFrameTakesTheRotationThenThePosition)
{
    gfx::Frame frame;
    // An old offset of 9 shows that the new position replaces it and is not added.
    frame.Translate({9.0f, 9.0f, 9.0f}, gfx::Combine::Replace);
    SetFrameTransform(Vector3(1.0f, 2.0f, 3.0f), Quaternion(PI, Vector3(0.0f, 0.0f, 1.0f)), &frame);
    // A half turn is exactly 180 degrees.
    ExpectVector(frame.GetModelling().right, -1.0f, 0.0f, 0.0f);
    ExpectVector(frame.GetModelling().up, 0.0f, -1.0f, 0.0f);
    ExpectVector(frame.GetModelling().pos, 1.0f, 2.0f, 3.0f);

    Quaternion quarter(HALF_PI, Vector3(0.0f, 1.0f, 0.0f));
    gfx::Matrix matrix;
    SetFramePose(matrix, Vector3(0.0f, 0.0f, 4.0f), quarter);
    // The quarter turn about y carries z onto x, so the point (0, 0, 1) becomes (1, 0, 0) before 4
    // is added to z.
    ExpectVector(matrix.at, 1.0f, 0.0f, 0.0f);
    ExpectVector(matrix.TransformPoint({0.0f, 0.0f, 1.0f}), 1.0f, 0.0f, 4.0f);

    Quaternion back;
    QuaternionFromRwMatrix(back, matrix);
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_NEAR(std::fabs(back.Dot(quarter)), 1.0f, 1e-5f);
}

} // namespace
