/*
 * Checks the matrix constants, the product with a column vector, the setting of a column and the
 * reading of Euler angles against values worked out by hand. The nine elements lie row by row, and
 * the expected values count on that. ToEuler returns false at the poles but still fills in all
 * three angles.
 */
#include "engine/Matrix3.h"
#include "engine/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Matrix3, ConstantsColumnsAndProduct)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(MATRIX3_ZERO.m[i], 0.0f);
        // Indices 0, 4 and 8 are the diagonal.
        EXPECT_EQ(MATRIX3_IDENTITY.m[i], i % 4 == 0 ? 1.0f : 0.0f);
    }

    const Matrix3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // Gives the first column minus the third: 1 - 3, 4 - 6 and 7 - 9 are all -2.
    const Vector3 v = m * Vector3(1, 0, -1);
    EXPECT_FLOAT_EQ(v.x, -2);
    EXPECT_FLOAT_EQ(v.y, -2);
    EXPECT_FLOAT_EQ(v.z, -2);
    const Vector3 column = m * Vector3(0, 1, 0);
    EXPECT_FLOAT_EQ(column.x, 2);
    EXPECT_FLOAT_EQ(column.y, 5);
    EXPECT_FLOAT_EQ(column.z, 8);

    Matrix3 c = MATRIX3_ZERO;
    c.SetColumn(1, 10, 20, 30);
    // Column 1 is elements 1, 4 and 7.
    const float expected[9] = {0, 10, 0, 0, 20, 0, 0, 30, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(c.m[i], expected[i]);
}

TEST(Matrix3, ToEuler)
{
    struct Case {
        Matrix3 m;
        bool result;
        float a;
        float b;
        float c;
    };
    const float s = std::sin(0.5f);
    const float k = std::cos(0.5f);
    // The last case has m5 = 1.5, outside the range of an arc sine, and must give the pole's
    // angles and not NaN.
    const Case cases[] = {
        {MATRIX3_IDENTITY, true, 0, 0, 0},
        // A turn of 0.5 about y: m2 = sin, m8 = cos.
        {Matrix3(k, 0, s, 0, 1, 0, -s, 0, k), true, 0.5f, 0, 0},
        // A turn of 0.5 about x: m5 = -sin.
        {Matrix3(1, 0, 0, 0, k, -s, 0, s, k), true, 0, 0.5f, 0},
        // A turn of 0.5 about z: m3 = sin, m4 = cos.
        {Matrix3(k, -s, 0, s, k, 0, 0, 0, 1), true, 0, 0, 0.5f},
        // m5 at the poles: the roll folds into a, c is 0.
        {Matrix3(k, -s, 0, 0, 0, 1, 0, 0, 0), false, std::atan2(s, k), -HALF_PI, 0},
        {Matrix3(k, -s, 0, 0, 0, -1, 0, 0, 0), false, std::atan2(-s, k), HALF_PI, 0},
        {Matrix3(k, -s, 0, 0, 0, 1.5f, 0, 0, 0), false, std::atan2(s, k), -HALF_PI, 0},
    };
    for (const Case& c : cases) {
        // No case expects -9, so an angle that ToEuler leaves unwritten fails.
        float a = -9;
        float b = -9;
        float cc = -9;
        EXPECT_EQ(c.m.ToEuler(a, b, cc), c.result);
        EXPECT_NEAR(a, c.a, 1e-6f);
        EXPECT_NEAR(b, c.b, 1e-6f);
        EXPECT_NEAR(cc, c.c, 1e-6f);
    }
}
