#pragma once

#include "platform/gfx/Vector.h"

// The soldier's skeleton: 39 bones in depth-first order under the root, which stands on the ground
// between the feet; the figure faces +z with y up, its left side at +x. The ragdoll drives bones 2,
// 8, 9, 19, 20, 30, 31, 35 and 36 by number, so their places and rest turns are fixed.
namespace Skeleton
{

enum Bone {
    ROOT,
    PELVIS,
    SPINE,
    CHEST,
    NECK,
    HEAD,
    HEAD_TOP,
    CLAVICLE_LEFT,
    UPPER_ARM_LEFT,
    FOREARM_LEFT,
    HAND_LEFT,
    FINGERS_LEFT, // seven finger bones, 11 to 17
    CLAVICLE_RIGHT = 18,
    UPPER_ARM_RIGHT,
    FOREARM_RIGHT,
    HAND_RIGHT,
    FINGERS_RIGHT, // 22 to 28
    HIP_LEFT = 29,
    THIGH_LEFT,
    SHIN_LEFT,
    FOOT_LEFT,
    TOE_LEFT,
    HIP_RIGHT,
    THIGH_RIGHT,
    SHIN_RIGHT,
    FOOT_RIGHT,
    TOE_RIGHT,
    BONE_COUNT
};

int Parent(int bone);
// Where the bone's joint stands in the bind pose.
gfx::Vector Joint(int bone);
// The bone's own turn against its parent in the bind pose, and the turn that gives in the model.
gfx::Quaternion RestTurn(int bone);
gfx::Quaternion BindTurn(int bone);
// The joint's offset from its parent's joint, in the parent's own axes.
gfx::Vector LocalOffset(int bone);

// Quaternion helpers: the product a * b turns by b first, then by a.
gfx::Quaternion Multiply(const gfx::Quaternion& a, const gfx::Quaternion& b);
gfx::Quaternion Conjugate(const gfx::Quaternion& q);
gfx::Quaternion AxisAngle(const gfx::Vector& axis, float degrees);
gfx::Vector Rotate(const gfx::Quaternion& q, const gfx::Vector& v);

} // namespace Skeleton
