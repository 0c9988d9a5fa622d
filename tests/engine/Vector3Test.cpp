/*
 * Checks the float constants and the Vector3 operations against values worked out by hand,
 * including division by zero, vectors too short to normalize and the building of two axes at right
 * angles to a given one.
 */
#include "engine/Vector3.h"
#include "engine/MathConstants.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

// Compares each component by itself, so a failure names the axis. A tolerance of 0 asks for equal
// values.
void ExpectVector(const Vector3& actual, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

} // namespace

TEST(MathConstants, SinglePrecisionValues)
{
    // The comparisons are exact, so a constant that is off in its last bit fails. The expected
    // value is worked out in double and rounded once to float.
    EXPECT_EQ(PI, static_cast<float>(4.0 * std::atan2(1.0, 1.0)));
    EXPECT_EQ(TWO_PI, PI * 2.0f);
    EXPECT_EQ(HALF_PI, PI * 0.5f);
    EXPECT_EQ(INV_TWO_PI, 1.0f / TWO_PI);
    EXPECT_EQ(DEG_TO_RAD, PI * 0.0055555557f);
    EXPECT_EQ(RAD_TO_DEG, 1.0f / DEG_TO_RAD);
    EXPECT_NEAR(RAD_TO_DEG, 57.29578f, 1e-4f);
}

TEST(Vector3, ConstantsAndSetters)
{
    ExpectVector(VECTOR3_ZERO, 0, 0, 0);
    ExpectVector(VECTOR3_X, 1, 0, 0);
    ExpectVector(VECTOR3_Y, 0, 1, 0);
    ExpectVector(VECTOR3_Z, 0, 0, 1);
    ExpectVector(Vector3(), 0, 0, 0);

    Vector3 v;
    v.Set(1, 2, 3);
    ExpectVector(v, 1, 2, 3);
    // Bytes are scaled so that 255 becomes 1: 51 / 255 is 0.2.
    v.SetFromBytes(0, 51, 255);
    ExpectVector(v, 0, 0.2f, 1);
}

TEST(Vector3, Arithmetic)
{
    const Vector3 a(1, -2, 3);
    const Vector3 b(4, 5, -6);
    ExpectVector(a + b, 5, 3, -3);
    ExpectVector(a - b, -3, -7, 9);
    ExpectVector(a * 2, 2, -4, 6);
    ExpectVector(2 * a, 2, -4, 6);
    ExpectVector(a / 4, 0.25f, -0.5f, 0.75f);

    Vector3 c = a;
    c += b;
    ExpectVector(c, 5, 3, -3);
    c -= b;
    ExpectVector(c, 1, -2, 3);
    c *= -1;
    ExpectVector(c, -1, 2, -3);
    c /= 2;
    ExpectVector(c, -0.5f, 1, -1.5f);

    EXPECT_FLOAT_EQ(a.Dot(b), 4 - 10 - 18);
    // The products come to (-3, 18, 13). Together with X cross Y giving Z below, this fixes the
    // sign of the cross product.
    ExpectVector(a.Cross(b), -2 * -6 - 3 * 5, 3 * 4 - 1 * -6, 1 * 5 - -2 * 4);
    ExpectVector(VECTOR3_X.Cross(VECTOR3_Y), 0, 0, 1);
    EXPECT_FLOAT_EQ(Vector3(2, -3, 6).Length(), 7);
}

TEST(Vector3, DivisionByZeroGivesLargestFloat)
{
    Vector3 v(1, -2, 3);
    // The result is the largest float in each component whatever the signs: -2 / 0 gives +FLT_MAX,
    // and so does dividing by -0.0.
    ExpectVector(v / 0.0f, FLT_MAX, FLT_MAX, FLT_MAX, 0);
    v /= -0.0f;
    ExpectVector(v, FLT_MAX, FLT_MAX, FLT_MAX, 0);
}

TEST(Vector3, NormalizeWithEpsilon)
{
    struct Case {
        Vector3 input;
        float epsilon;
        float length;
        Vector3 result;
    };
    // A length no greater than epsilon returns 0 and leaves the vector as it was. The last case
    // sits on the limit: (3, 0, 4) has length 5 and epsilon is 5, so it isn't scaled.
    const Case cases[] = {
        {{0, 0, 0}, 1e-6f, 0, {0, 0, 0}},   {{3, 0, 4}, 1e-6f, 5, {0.6f, 0, 0.8f}},
        {{0, -2, 0}, 1e-6f, 2, {0, -1, 0}}, {{1e-7f, 0, 0}, 1e-6f, 0, {1e-7f, 0, 0}},
        {{3, 0, 4}, 5, 0, {3, 0, 4}},
    };
    for (const Case& c : cases) {
        Vector3 v = c.input;
        EXPECT_FLOAT_EQ(v.Normalize(c.epsilon), c.length);
        ExpectVector(v, c.result.x, c.result.y, c.result.z);
    }

    Vector3 v(0, 0, -7);
    v.Normalize();
    ExpectVector(v, 0, 0, -1, 0);
}

TEST(Vector3, OrthonormalBasisFollowsTheLargerComponent)
{
    // Before scaling to length 1, the expected u is (-n.z, 0, n.x) in the x-z plane and (0, n.z,
    // -n.y) in the y-z plane. For (0, 0.6, 0.8), y is larger than x, so u is (0, 0.8, -0.6). Equal
    // components, as in (0.6, 0.6, 0), take the x-z plane.
    struct Case {
        Vector3 n;
        Vector3 u;
    };
    // |n.y| <= |n.x| builds u in the x-z plane, otherwise in the y-z plane.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}},
        {{0.6f, 0.6f, 0}, {0, 0, 1}},
        {{0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}},
    };
    for (const Case& c : cases) {
        Vector3 n = c.n;
        // The true passed below says that n already has length 1, which (0.6, 0.6, 0) doesn't have
        // until this call.
        n.Normalize();
        Vector3 u;
        Vector3 v;
        MakeOrthonormalBasis(u, v, n, true);
        ExpectVector(u, c.u.x, c.u.y, c.u.z);
        // v has to be n cross u and not its opposite, which fixes the handedness of the basis.
        const Vector3 nCrossU = n.Cross(u);
        ExpectVector(v, nCrossU.x, nCrossU.y, nCrossU.z);
        EXPECT_NEAR(u.Dot(n), 0, 1e-6f);
        EXPECT_NEAR(v.Length(), 1, 1e-6f);
    }
}

TEST(Vector3, OrthonormalBasisNormalizesUnlessTold)
{
    Vector3 n(0, 0, 5);
    Vector3 u;
    Vector3 v;
    // With false the function normalizes n itself and changes the caller's vector: (0, 0, 5) comes
    // back as (0, 0, 1).
    MakeOrthonormalBasis(u, v, n, false);
    ExpectVector(n, 0, 0, 1);
    ExpectVector(u, -1, 0, 0);
    ExpectVector(v, 0, -1, 0);
}
