/*
 * Drives Frame against a real gfx::Frame and reads the resulting matrix back, so angle units,
 * combine order and replacement are judged by their effect. The other tests check that the matrix
 * conversion keeps the axes, and that the shader pipelines stay alive until creates and destroys
 * balance.
 */
#include "platform/gfx/Frame.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"
#include "engine/Quaternion.h"
#include "render/Frame.h"
#include "render/ShaderPipelines.h"

#include <gtest/gtest.h>

namespace
{

TEST(FrameTest, RotationsAreRadiansHandedToTheKitInDegrees)
{
    gfx::Frame kitFrame;
    Frame frame(&kitFrame);
    frame.Translate(Vector3(1.0f, 2.0f, 3.0f), gfx::Combine::Replace);
    // Postcat turns the translation already in the matrix as well: a quarter turn about y takes
    // (1, 2, 3) to (3, 2, -1). The matrix is held by reference, so later checks see later changes.
    frame.Rotate(VECTOR3_Y, HALF_PI, gfx::Combine::Postcat);
    const gfx::Matrix& matrix = kitFrame.GetModelling();
    EXPECT_NEAR(matrix.at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(matrix.pos.x, 3.0f, 1e-5f);
    EXPECT_NEAR(matrix.pos.z, -1.0f, 1e-5f);

    frame.SetRotation(Quaternion(HALF_PI, VECTOR3_X));
    EXPECT_NEAR(matrix.up.z, 1.0f, 1e-5f);
    EXPECT_EQ(matrix.pos.x, 0.0f) << "a rotation replaces the translation too";

    frame.Translate(Vector3(5.0f, 0.0f, 0.0f), gfx::Combine::Postcat);
    frame.SetRotation(QUATERNION_IDENTITY);
    EXPECT_EQ(matrix.pos.x, 0.0f);
    EXPECT_NEAR(matrix.up.y, 1.0f, 1e-6f);
    EXPECT_NEAR(matrix.at.z, 1.0f, 1e-6f);
}

TEST(FrameTest, KitMatrixVectorsBecomeColumns)
{
    gfx::Matrix matrix;
    matrix.right = {0.0f, 0.0f, -1.0f};
    matrix.up = {0.0f, 1.0f, 0.0f};
    matrix.at = {1.0f, 0.0f, 0.0f};
    Matrix3 out;
    Matrix3FromRwMatrix(out, matrix);
    Vector3 at = out * VECTOR3_Z;
    Vector3 right = out * VECTOR3_X;
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(right.z, -1.0f);
}

TEST(ShaderPipelinesTest, LiveFromTheFirstCreateToTheLastDestroy)
{
    EXPECT_FALSE(AreShaderPipelinesAlive());
    EXPECT_TRUE(CreateShaderPipelines());
    EXPECT_TRUE(CreateShaderPipelines());
    EXPECT_TRUE(DestroyShaderPipelines());
    EXPECT_TRUE(AreShaderPipelinesAlive());
    EXPECT_TRUE(DestroyShaderPipelines());
    EXPECT_FALSE(AreShaderPipelinesAlive());
    // A destroy with nothing left alive still succeeds and leaves the count usable.
    EXPECT_TRUE(DestroyShaderPipelines());
    EXPECT_FALSE(AreShaderPipelinesAlive());
}

} // namespace
