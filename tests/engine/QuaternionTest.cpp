/*
 * Pins down the conventions that rotation code relies on: the scalar w comes first, angles are in
 * radians, and in a product the right-hand factor acts first. The tests go from construction and
 * arithmetic to conversions to and from matrices, angle and axis, and Euler angles, and to
 * interpolation. Since q and -q are the same rotation, round trips are compared through
 * ExpectSameRotation and plain results component by component.
 */
#include "engine/Quaternion.h"
#include "engine/MathConstants.h"
#include "engine/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Takes the expected values scalar first. A tolerance of 0 demands exact equality, used where no
// rounding may happen.
void ExpectQuaternion(const Quaternion& q, float w, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(q.w, w, tolerance);
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
}

void ExpectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// The same rotation: q or -q.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    // A negative dot product means the two lie in opposite hemispheres: -1, 0, 0, 0 against the
    // identity gives -1, and flipping the sign makes them equal.
    const float sign = actual.Dot(expected) < 0 ? -1.0f : 1.0f;
    ExpectQuaternion(actual * sign, expected.w, expected.x, expected.y, expected.z, 1e-5f);
}

// A spread of unit quaternions, one per branch of the matrix conversion among them.
std::vector<Quaternion> SampleRotations()
{
    // The identity has a positive trace. The half turns have trace -1 and each makes another
    // diagonal element the largest, and the last sample ties the first two elements.
    std::vector<Quaternion> samples = {
        QUATERNION_IDENTITY,       Quaternion(PI, VECTOR3_X),          Quaternion(PI, VECTOR3_Y),
        Quaternion(PI, VECTOR3_Z), Quaternion(0.0f, 0.6f, 0.0f, 0.8f), Quaternion(0.1f, 0.7f, 0.7f, 0.1f),
    };
    // The angles run from -7 to about 7.4, beyond a full turn both ways, so negative scalars occur
    // too: -7 gives cos(-3.5), about -0.94.
    for (int i = 0; i < 40; ++i) {
        Vector3 axis(std::sin(i * 1.3f), std::cos(i * 0.7f), std::sin(i * 2.9f + 1.0f));
        axis.Normalize();
        samples.push_back(Quaternion(i * 0.37f - 7.0f, axis));
    }
    return samples;
}

} // namespace

TEST(Quaternion, ConstructionAndAccess)
{
    ExpectQuaternion(QUATERNION_IDENTITY, 1, 0, 0, 0, 0);
    ExpectQuaternion(QUATERNION_ZERO, 0, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion(), 1, 0, 0, 0, 0);

    Quaternion q(1, 2, 3, 4);
    EXPECT_EQ(q.GetW(), 1);
    ExpectVector(q.GetVector(), 2, 3, 4, 0);
    q.SetW(5);
    q.SetVector(Vector3(6, 7, 8));
    ExpectQuaternion(q, 5, 6, 7, 8, 0);

    ExpectQuaternion(Quaternion(HALF_PI, VECTOR3_Y), std::sqrt(0.5f), 0, std::sqrt(0.5f), 0);
    // The axis is not normalised: sin(90 degrees) times 2 leaves z = 2. A caller who wants a unit
    // quaternion must pass a unit axis.
    q.SetFromAngleAxis(PI, Vector3(0, 0, 2));
    ExpectQuaternion(q, 0, 0, 0, 2);
}

TEST(Quaternion, PhysicsKitOrderIsVectorFirst)
{
    // The kit stores x, y, z, w, so its fourth number becomes the scalar. Distinct values make a
    // swapped component visible.
    const HavokQuaternion kit{1, 2, 3, 4};
    ExpectQuaternion(Quaternion(kit), 4, 1, 2, 3, 0);
    Quaternion q;
    q.Set(kit);
    ExpectQuaternion(q, 4, 1, 2, 3, 0);

    const HavokQuaternion back = Quaternion(5, 6, 7, 8).ToHavok();
    EXPECT_EQ(back.x, 6);
    EXPECT_EQ(back.y, 7);
    EXPECT_EQ(back.z, 8);
    EXPECT_EQ(back.w, 5);
}

TEST(Quaternion, SumScaleAndDot)
{
    const Quaternion a(1, 2, 3, 4);
    const Quaternion b(-1, 0.5f, 2, -3);
    ExpectQuaternion(a + b, 0, 2.5f, 5, 1);
    ExpectQuaternion(a * 0.5f, 0.5f, 1, 1.5f, 2);
    ExpectQuaternion(2 * a, 2, 4, 6, 8);
    EXPECT_FLOAT_EQ(a.Dot(b), -1 + 1 + 6 - 12);
}

TEST(Quaternion, HamiltonProduct)
{
    const Quaternion i(0, 1, 0, 0);
    const Quaternion j(0, 0, 1, 0);
    const Quaternion k(0, 0, 0, 1);
    // The product does not commute: i * j is k, and j * i is -k.
    ExpectQuaternion(i * j, 0, 0, 0, 1);
    ExpectQuaternion(j * i, 0, 0, 0, -1);
    ExpectQuaternion(j * k, 0, 1, 0, 0);
    ExpectQuaternion(k * i, 0, 0, 1, 0);
    ExpectQuaternion(i * i, -1, 0, 0, 0);
    // The scalar is 1*5 - 2*6 - 3*7 - 4*8 = -60.
    ExpectQuaternion(Quaternion(1, 2, 3, 4) * Quaternion(5, 6, 7, 8), -60, 12, 30, 24);

    Quaternion q(1, 2, 3, 4);
    // The argument goes on the right. The other order would give -60, 20, 14, 32.
    q *= Quaternion(5, 6, 7, 8);
    ExpectQuaternion(q, -60, 12, 30, 24);

    // The right-hand factor acts first.
    const Quaternion yaw(HALF_PI, VECTOR3_Y);
    const Quaternion pitch(HALF_PI, VECTOR3_X);
    const Vector3 v(0, 0, 1);
    // Pitch takes z to -y, which yaw leaves alone. In the reverse order yaw would take z to x, so
    // the two orders cannot be confused here.
    const Vector3 both = (yaw * pitch).Rotate(v);
    const Vector3 inTurn = yaw.Rotate(pitch.Rotate(v));
    ExpectVector(both, inTurn.x, inTurn.y, inTurn.z, 1e-5f);
}

TEST(Quaternion, Inverse)
{
    // Zero has no inverse and gives zero back instead of a division by zero.
    ExpectQuaternion(QUATERNION_ZERO.Inverse(), 0, 0, 0, 0, 0);
    ExpectQuaternion(QUATERNION_IDENTITY.Inverse(), 1, 0, 0, 0, 0);
    ExpectQuaternion(Quaternion(2, 0, 0, 0).Inverse(), 0.5f, 0, 0, 0);
    // The conjugate is divided by the squared length, here 4. Without that division only unit
    // quaternions would be inverted correctly.
    ExpectQuaternion(Quaternion(1, 1, 1, 1).Inverse(), 0.25f, -0.25f, -0.25f, -0.25f);
    const Quaternion q(1, 2, 3, 4);
    ExpectQuaternion(q * q.Inverse(), 1, 0, 0, 0);
}

TEST(Quaternion, MatrixAndRotate)
{
    Matrix3 m;
    Quaternion(HALF_PI, VECTOR3_Z).ToMatrix(m);
    // The matrix is stored row by row and multiplies column vectors: its first column, 0, 1, 0, is
    // where x goes, which agrees with Rotate below.
    const float expected[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m[i], expected[i], 1e-6f);

    ExpectVector(Quaternion(HALF_PI, VECTOR3_Z).Rotate(VECTOR3_X), 0, 1, 0);
    ExpectVector(Quaternion(HALF_PI, VECTOR3_Y).Rotate(VECTOR3_X), 0, 0, -1);
    ExpectVector(Quaternion(HALF_PI, VECTOR3_X).Rotate(Vector3(0, 2, 0)), 0, 0, 2);
}

TEST(Quaternion, MatrixRoundTripGivesTheSameRotation)
{
    for (const Quaternion& q : SampleRotations()) {
        Matrix3 m;
        q.ToMatrix(m);
        // Starts from zero, so a component that SetFromMatrix leaves unwritten would show.
        Quaternion back(0, 0, 0, 0);
        back.SetFromMatrix(m);
        ExpectSameRotation(back, q);

        // The transpose of a rotation is its inverse.
        back.SetFromTransposedMatrix(m);
        ExpectSameRotation(back, q.Inverse());
    }
}

TEST(Quaternion, HalfTurnTakesTheLargestDiagonalBranch)
{
    // 180 degrees about y: trace -1, m4 = 1 is the largest diagonal element.
    const Matrix3 m(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    Quaternion q;
    q.SetFromMatrix(m);
    // With y the largest component, 1 + m4 - m0 - m8 = 4, and half its root gives y = 1.
    ExpectQuaternion(q, 0, 0, 1, 0);

    // A half turn about the diagonal of the x-z plane: i = 2 after i = 0.
    Quaternion diagonal(PI, Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    // The first and last diagonal elements are both about 0 and the middle one is -1, so the
    // largest is nearly a tie. Either choice gives the same rotation, perhaps with the sign
    // turned.
    Matrix3 d;
    diagonal.ToMatrix(d);
    q.SetFromMatrix(d);
    ExpectSameRotation(q, diagonal);
}

TEST(Quaternion, ToAngleAxis)
{
    struct Case {
        Quaternion q;
        float angle;
        Vector3 axis;
    };
    // Without a vector part there is no axis, so the result is angle 0 about x, even for w = -1,
    // where twice the arc cosine would be a full turn. A longer vector is normalised: 0, -3, 0
    // gives 0, -1, 0.
    const Case cases[] = {
        {QUATERNION_IDENTITY, 0, {1, 0, 0}},
        {Quaternion(-1, 0, 0, 0), 0, {1, 0, 0}},
        {QUATERNION_ZERO, 0, {1, 0, 0}},
        {Quaternion(1.0f, VECTOR3_Z), 1.0f, {0, 0, 1}},
        {Quaternion(0, 0, -3, 0), PI, {0, -1, 0}},
        // w outside [-1, 1] clamps instead of producing NaN.
        {Quaternion(1.5f, 0.1f, 0, 0), 0, {1, 0, 0}},
        {Quaternion(-1.5f, 0, 0.1f, 0), TWO_PI, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        float angle = -1;
        Vector3 axis;
        c.q.ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-6f);
        ExpectVector(axis, c.axis.x, c.axis.y, c.axis.z);
    }
}

TEST(Quaternion, SlerpEndsAndMiddle)
{
    const Quaternion a = QUATERNION_IDENTITY;
    const Quaternion b(HALF_PI, VECTOR3_Y);
    Quaternion out;

    // Equal ends have angle 0, whose sine cannot be divided by, yet the result must be exact.
    Slerp(out, 0.3f, a, a);
    ExpectQuaternion(out, 1, 0, 0, 0, 0);
    Slerp(out, 0, a, b);
    ExpectQuaternion(out, a.w, a.x, a.y, a.z);
    Slerp(out, 1, a, b);
    ExpectQuaternion(out, b.w, b.x, b.y, b.z);
    Slerp(out, 0.5f, a, b);
    const Quaternion middle(HALF_PI * 0.5f, VECTOR3_Y);
    ExpectQuaternion(out, middle.w, middle.x, middle.y, middle.z);

    // Closer than 0.001 rad in four dimensions: a comes back unchanged.
    const Quaternion near(0.0015f, VECTOR3_X);
    // The angle between quaternions is half the rotation, here 0.00075, which is under the limit.
    // So even t = 1 returns a and not the other end.
    Slerp(out, 1, a, near);
    ExpectQuaternion(out, 1, 0, 0, 0, 0);
}

TEST(Quaternion, SlerpTakesTheLongWayAcrossHemispheres)
{
    // b is a small turn about y written with a negative scalar: the same rotation, the far side.
    const Quaternion a = QUATERNION_IDENTITY;
    const Quaternion b(-std::cos(0.1f), 0, -std::sin(0.1f), 0);
    Quaternion out;
    Slerp(out, 0.5f, a, b);
    // Half of the four-dimensional angle pi - 0.1 is about a quarter turn in w: near a half-turn rotation.
    const float halfAngle = (PI - 0.1f) * 0.5f;
    // This is about 0.05. Going the short way, by negating b first, would give about 0.999, so a
    // caller who wants that must flip the sign himself.
    EXPECT_NEAR(out.w, std::cos(halfAngle), 1e-5f);
    EXPECT_NEAR(out.y, -std::sin(halfAngle), 1e-5f);
}

TEST(Quaternion, ToEulerAngles)
{
    struct Case {
        Quaternion q;
        float a;
        float b;
        float c;
    };
    // The outputs are the turns about z, x and y, in that order.
    const Case cases[] = {
        {QUATERNION_IDENTITY, 0, 0, 0},
        {Quaternion(0.4f, VECTOR3_Z), 0.4f, 0, 0},
        {Quaternion(0.4f, VECTOR3_X), 0, 0.4f, 0},
        {Quaternion(0.4f, VECTOR3_Y), 0, 0, 0.4f},
        {Quaternion(-0.7f, VECTOR3_Y), 0, 0, -0.7f},
        // 0.7071068 squared rounds above one half; the sine must not leave [-1, 1].
        {Quaternion(0.7071068f, 0, 0.7071068f, 0), 0, 0, HALF_PI},
    };
    for (const Case& c : cases) {
        float a;
        float b;
        float cc;
        QuaternionToEuler(c.q, a, b, cc);
        EXPECT_NEAR(a, c.a, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
        // The inverse sine is steep near 1: a rounding error of 6e-8 there already moves the angle
        // by about 3.5e-4, so this angle gets a wider tolerance.
        EXPECT_NEAR(cc, c.c, 1e-3f);
    }
}
