/*
 * Holds the table of the soldier's bones and works out their turns and offsets from it, with the
 * few quaternion operations this takes. Each row gives a parent, a joint in model space and a turn
 * against the parent. BindTurn multiplies those turns down the chain from the root, and
 * LocalOffset uses the result to express a joint in its parent's axes. The table is constant, so
 * calls may come in any order, but bone numbers are not checked and must lie from 0 to BONE_COUNT
 * - 1.
 */
#include "tools/databuilder/Skeleton.h"

#include "engine/MathConstants.h"

#include <cmath>

namespace Skeleton
{
namespace
{

// The row's index is the bone's number, so rows must keep the order of the enum. A parent stands
// before its children, which lets the frames be built in one pass.
struct BoneRecord {
    // -1 for the root, where BindTurn and LocalOffset stop.
    int parent;
    gfx::Vector joint;
    gfx::Quaternion rest; // x, y, z, w
};

// Bones without a row of their own rest unturned; the ragdoll's bones keep the turns it expects.
const BoneRecord BONES[BONE_COUNT] = {
    {-1, {0.0f, 0.0f, 0.0f}, {}},
    {ROOT, {0.0f, 0.95f, 0.0f}, {}},
    {PELVIS, {0.0f, 1.05f, 0.0f}, {-0.049748f, 0.0f, 0.0f, 0.99878f}},
    {SPINE, {0.0f, 1.25f, 0.0f}, {}},
    {CHEST, {0.0f, 1.50f, 0.0f}, {}},
    {NECK, {0.0f, 1.58f, 0.01f}, {}},
    {HEAD, {0.0f, 1.82f, 0.01f}, {}},
    {CHEST, {0.05f, 1.45f, 0.0f}, {}},
    {CLAVICLE_LEFT, {0.20f, 1.44f, 0.0f}, {-0.002972f, 0.003513f, -0.1417f, 0.98994f}},
    {UPPER_ARM_LEFT, {0.26f, 1.16f, 0.0f}, {-0.004438f, -0.009137f, -0.11146f, 0.99375f}},
    {FOREARM_LEFT, {0.30f, 0.91f, 0.02f}, {}},
    {HAND_LEFT, {0.30f, 0.86f, 0.05f}, {}},
    {FINGERS_LEFT, {0.30f, 0.83f, 0.07f}, {}},
    {HAND_LEFT, {0.31f, 0.84f, 0.03f}, {}},
    {FINGERS_LEFT + 2, {0.31f, 0.80f, 0.03f}, {}},
    {HAND_LEFT, {0.30f, 0.84f, 0.0f}, {}},
    {FINGERS_LEFT + 4, {0.30f, 0.80f, 0.0f}, {}},
    {HAND_LEFT, {0.29f, 0.85f, -0.02f}, {}},
    {CHEST, {-0.05f, 1.45f, 0.0f}, {}},
    {CLAVICLE_RIGHT, {-0.20f, 1.44f, 0.0f}, {-0.00297f, -0.003512f, 0.14169f, 0.98994f}},
    {UPPER_ARM_RIGHT, {-0.26f, 1.16f, 0.0f}, {-0.004438f, 0.009137f, 0.11147f, 0.99375f}},
    {FOREARM_RIGHT, {-0.30f, 0.91f, 0.02f}, {}},
    {HAND_RIGHT, {-0.30f, 0.86f, 0.05f}, {}},
    {FINGERS_RIGHT, {-0.30f, 0.83f, 0.07f}, {}},
    {HAND_RIGHT, {-0.31f, 0.84f, 0.03f}, {}},
    {FINGERS_RIGHT + 2, {-0.31f, 0.80f, 0.03f}, {}},
    {HAND_RIGHT, {-0.30f, 0.84f, 0.0f}, {}},
    {FINGERS_RIGHT + 4, {-0.30f, 0.80f, 0.0f}, {}},
    {HAND_RIGHT, {-0.29f, 0.85f, -0.02f}, {}},
    {PELVIS, {0.0f, 0.95f, 0.0f}, {}},
    {HIP_LEFT, {0.10f, 0.92f, 0.0f}, {0.29687f, 0.071167f, 0.95197f, -0.021871f}},
    {THIGH_LEFT, {0.11f, 0.50f, 0.01f}, {-0.040065f, 0.88457f, -0.22574f, -0.40608f}},
    {SHIN_LEFT, {0.11f, 0.08f, -0.02f}, {}},
    {FOOT_LEFT, {0.11f, 0.02f, 0.13f}, {}},
    {PELVIS, {0.0f, 0.95f, 0.0f}, {}},
    {HIP_RIGHT, {-0.10f, 0.92f, 0.0f}, {-0.29687f, 0.071167f, 0.95197f, 0.021871f}},
    {THIGH_RIGHT, {-0.11f, 0.50f, 0.01f}, {0.040065f, 0.88457f, -0.22574f, 0.40608f}},
    {SHIN_RIGHT, {-0.11f, 0.08f, -0.02f}, {}},
    {FOOT_RIGHT, {-0.11f, 0.02f, 0.13f}, {}},
};

} // namespace

gfx::Quaternion Multiply(const gfx::Quaternion& a, const gfx::Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals the inverse just for quaternions of length 1.
gfx::Quaternion Conjugate(const gfx::Quaternion& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// A quaternion holds half the angle, hence 360 and not 180: 90 degrees about x gives a half of PI
// / 4 and {0.7071, 0, 0, 0.7071}. The axis may have any length but zero.
gfx::Quaternion AxisAngle(const gfx::Vector& axis, float degrees)
{
    gfx::Vector unit = gfx::Normalize(axis);
    float half = degrees * PI / 360.0f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

// Computes q * v * conjugate(q) with v as a quaternion of w 0. A q that is not of length 1 would
// also scale the vector by its length squared.
gfx::Vector Rotate(const gfx::Quaternion& q, const gfx::Vector& v)
{
    gfx::Quaternion p = Multiply(Multiply(q, {v.x, v.y, v.z, 0.0f}), Conjugate(q));
    return {p.x, p.y, p.z};
}

int Parent(int bone)
{
    return BONES[bone].parent;
}

gfx::Vector Joint(int bone)
{
    return BONES[bone].joint;
}

gfx::Quaternion RestTurn(int bone)
{
    return BONES[bone].rest;
}

// The parent's turn stands on the left, so the bone's own turn applies first.
gfx::Quaternion BindTurn(int bone)
{
    int parent = Parent(bone);
    return parent < 0 ? RestTurn(bone) : Multiply(BindTurn(parent), RestTurn(bone));
}

// The root has no parent and gives its joint as it stands. For the others the conjugate undoes the
// parent's turn: the pelvis, under the unturned root, keeps its offset of {0, 0.95, 0}.
gfx::Vector LocalOffset(int bone)
{
    int parent = Parent(bone);
    if (parent < 0)
        return Joint(bone);
    return Rotate(Conjugate(BindTurn(parent)), Joint(bone) - Joint(parent));
}

} // namespace Skeleton
