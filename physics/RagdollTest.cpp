/*
 * Drives a dead soldier's model from eleven simulated bodies addressed by fixed index. The
 * constructor builds the bodies and adds them and their joints to the physics world; a description
 * with another body count or no root leaves the ragdoll empty, and the later methods test the root
 * before they index a part. SetPose bends limbs in the description's frame, so it comes before
 * SetPosition and SetRotation, which move the whole ragdoll. ApplyToClump then carries the bodies'
 * state to the model.
 */
#include "physics/RagdollTest.h"

#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/MathConstants.h"
#include "engine/Serializer.h"
#include "engine/WW2Parameters.h"
#include "physics/HavokEngine.h"
#include "physics/KitVector.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/phys/Body.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/World.h"
#include "render/AnimatedClump.h"

#include <vector>

namespace
{

// Bodies by their place in the description.
constexpr int FOREARM_PLUS_X = 0;
constexpr int FOREARM_MINUS_X = 1;
constexpr int UPPER_ARM_PLUS_X = 2;
constexpr int UPPER_ARM_MINUS_X = 3;
constexpr int SHIN_PLUS_X = 5;
constexpr int SHIN_MINUS_X = 6;
constexpr int THIGH_PLUS_X = 7;
constexpr int THIGH_MINUS_X = 8;
constexpr int PELVIS = 9;
constexpr int TORSO = 10;
constexpr int NO_PART = -1;

Quaternion Turn(float degrees, const Vector3& axis)
{
    return Quaternion(degrees * DEG_TO_RAD, axis);
}

// Points of the description's frame that the poses turn limbs about.
constexpr Vector3 SHOULDER_PLUS_X(0.11691f, -0.00083983f, 0.45601f);
constexpr Vector3 SHOULDER_MINUS_X(-0.092447f, 0.0097451f, 0.45349f);
constexpr Vector3 HIP_PLUS_X(0.11515f, -0.0093022f, -0.072385f);
constexpr Vector3 HIP_MINUS_X(-0.087706f, -0.0092005f, -0.074035f);
constexpr Vector3 KNEE_PLUS_X(0.11051f, -0.0013669f, -0.41472f);
constexpr Vector3 KNEE_MINUS_X(-0.091588f, -0.0013915f, -0.41573f);

// One step of a pose: its parts turn by the same angle about the same pivot, so a limb of two
// parts moves as one piece.
struct PoseTurn {
    int parts[2];
    Vector3 pivot;
    Vector3 axis;
    float degrees;
};

const std::vector<PoseTurn> ARMS_POSE_0 = {
    {{FOREARM_PLUS_X, UPPER_ARM_PLUS_X}, SHOULDER_PLUS_X, VECTOR3_Y, 45.0f},
    {{FOREARM_MINUS_X, UPPER_ARM_MINUS_X}, SHOULDER_MINUS_X, VECTOR3_Y, -45.0f},
};
// The knee bends before the hip turns, because the knee pivot is a point of the unposed frame and
// no longer fits once the thigh has moved. The +X shin ends at 110 - 90 = 20 degrees, its thigh at
// -90. The -X shin ends at 90 and its thigh stays.
const std::vector<PoseTurn> LEGS_POSE_1 = {
    {{SHIN_PLUS_X, NO_PART}, KNEE_PLUS_X, VECTOR3_X, 110.0f},
    {{SHIN_PLUS_X, THIGH_PLUS_X}, HIP_PLUS_X, VECTOR3_X, -90.0f},
    {{SHIN_MINUS_X, NO_PART}, KNEE_MINUS_X, VECTOR3_X, 90.0f},
    {{SHIN_MINUS_X, THIGH_MINUS_X}, HIP_MINUS_X, VECTOR3_X, 0.0f},
};
const std::vector<PoseTurn> ARMS_POSE_2 = {
    {{FOREARM_PLUS_X, UPPER_ARM_PLUS_X}, SHOULDER_PLUS_X, VECTOR3_Y, -75.0f},
    {{FOREARM_MINUS_X, UPPER_ARM_MINUS_X}, SHOULDER_MINUS_X, VECTOR3_Y, 75.0f},
};

// The soldier's rest rotations of the bones the ragdoll drives, and of two more; the other bones keep the
// rotations the model gives them.
struct RestRotation {
    int bone;
    Quaternion rotation;
};

constexpr RestRotation REST_POSE[] = {
    {0, {1.0f, 0.0f, 0.0f, 0.0f}},
    {2, {0.99878f, -0.049748f, 0.0f, 0.0f}},
    {8, {0.98994f, -0.002972f, 0.003513f, -0.1417f}},
    {9, {0.99375f, -0.004438f, -0.009137f, -0.11146f}},
    {19, {0.98994f, -0.00297f, -0.003512f, 0.14169f}},
    {20, {0.99375f, -0.004438f, 0.009137f, 0.11147f}},
    {30, {-0.021871f, 0.29687f, 0.071167f, 0.95197f}},
    {31, {-0.40608f, -0.040065f, 0.88457f, -0.22574f}},
    {35, {0.021871f, -0.29687f, 0.071167f, 0.95197f}},
    {36, {0.40608f, 0.040065f, 0.88457f, -0.22574f}},
};

// A bone turns by the rotation of one part relative to another, taken into the bone's frame by the correction.
struct BoneDrive {
    int bone;
    int part;
    int relativeTo;
    Quaternion correction;
};

// Each limb part is measured against the part it hangs on, since its bone inherits the turn of the
// bone above; measuring from the pelvis throughout would count a bent upper arm twice in the
// forearm.
const std::vector<BoneDrive> BONE_DRIVES = {
    {2, TORSO, PELVIS, QUATERNION_IDENTITY},
    {8, UPPER_ARM_PLUS_X, TORSO, Turn(90.0f, VECTOR3_Z)},
    {9, FOREARM_PLUS_X, UPPER_ARM_PLUS_X, Turn(90.0f, VECTOR3_Z)},
    {19, UPPER_ARM_MINUS_X, TORSO, Turn(-90.0f, VECTOR3_Z)},
    {20, FOREARM_MINUS_X, UPPER_ARM_MINUS_X, Turn(-90.0f, VECTOR3_Z)},
    {30, THIGH_PLUS_X, PELVIS, Turn(40.0f, VECTOR3_Y) * Turn(90.0f, VECTOR3_X) * Turn(180.0f, VECTOR3_Z)},
    {31, SHIN_PLUS_X, THIGH_PLUS_X, Turn(90.0f, VECTOR3_X)},
    {35, THIGH_MINUS_X, PELVIS, Turn(-40.0f, VECTOR3_Y) * Turn(90.0f, VECTOR3_X) * Turn(180.0f, VECTOR3_Z)},
    {36, SHIN_MINUS_X, THIGH_MINUS_X, Turn(90.0f, VECTOR3_X)},
};

// The model stands in its Y-up frame on the ragdoll's Z-up frame, its origin one unit below the pelvis.
const Quaternion MODEL_FRAME = Turn(90.0f, VECTOR3_X);
constexpr Vector3 MODEL_ORIGIN(0.0f, -1.0f, 0.0f);

// The engine's constructor takes w first, the gfx type stores it last: the identity (1, 0, 0, 0)
// becomes {0, 0, 0, 1}.
gfx::Quaternion ToGfx(const Quaternion& q)
{
    return gfx::Quaternion{q.x, q.y, q.z, q.w};
}

Quaternion FromGfx(const gfx::Quaternion& q)
{
    return Quaternion(q.w, q.x, q.y, q.z);
}

} // namespace

RagdollTest::RagdollTest()
{
    HavokEngine* engine = HavokEngine::Instance();
    if (phys::GroupFilter* filter = engine->GetGroupFilter())
        systemGroup = filter->GetNewSystemGroup();
    int shapeKind = WW2Parameters::Instance()->GetQuality() > 0 ? RAGDOLL_CONVEX_SHAPES : RAGDOLL_BOX_SHAPES;
    ragdoll.Build(shapeKind, systemGroup, projectPath + "Ragdoll\\");
    // The tables above index parts 0 to 10 without a range check, so any other number of bodies
    // empties the ragdoll here.
    if (int(ragdoll.GetParts().size()) != PART_COUNT || !ragdoll.GetRoot()) {
        DebugError("RagdollTest: the ragdoll description makes %d bodies, %d with a pelvis are needed\n",
                   int(ragdoll.GetParts().size()), PART_COUNT);
        ragdoll.Release();
        return;
    }
    phys::World* world = engine->GetWorld();
    if (!world) {
        DebugError("RagdollTest: no physics world\n");
        return;
    }
    for (const Ragdoll::Part& part : ragdoll.GetParts())
        world->AddBody(part.body);
    for (phys::Constraint* constraint : ragdoll.GetConstraints())
        world->AddConstraint(constraint);
}

RagdollTest::~RagdollTest()
{
    // Goes before Release, which drops the part list that the removal walks.
    RemoveFromWorld();
    ragdoll.Release();
}

void RagdollTest::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Ragdoll Test", name);
    serializer->EndSection();
}

void RagdollTest::SetPosition(const Vector3& newPosition)
{
    // Place applies the stored position and rotation together. A call after the bodies have moved
    // in the simulation therefore also puts the pelvis back to the stored rotation.
    position = newPosition;
    Place();
}

void RagdollTest::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    Place();
}

void RagdollTest::Place()
{
    phys::Body* pelvis = ragdoll.GetRoot();
    if (!pelvis)
        return;
    ragdoll.SetLinearVelocity(VECTOR3_ZERO);
    phys::Transform transform;
    transform.position = ToKit(position);
    transform.rotation = ToKit(rotation);
    ragdoll.SetTransform(transform);
    pelvis->SetLinearVelocity(phys::Vector4());
    pelvis->SetAngularVelocity(phys::Vector4());
    pelvis->Activate();
}

void RagdollTest::SetPose(AnimatedClump* /*model*/, int pose, int /*variant*/)
{
    if (!ragdoll.GetRoot())
        return;
    ragdoll.GetRoot()->Activate();
    // A copy, since pose 1 appends the leg steps. The turns add to the bodies' present state: pose
    // 0 given twice in a row raises the arms by 90 degrees, not 45.
    std::vector<PoseTurn> turns = pose == 0 || pose == 1 ? ARMS_POSE_0 : ARMS_POSE_2;
    if (pose == 1)
        turns.insert(turns.end(), LEGS_POSE_1.begin(), LEGS_POSE_1.end());
    for (const PoseTurn& turn : turns) {
        for (int part : turn.parts) {
            if (part != NO_PART)
                TurnPart(part, turn.pivot, Turn(turn.degrees, turn.axis));
        }
    }
}

void RagdollTest::TurnPart(int part, const Vector3& pivot, const Quaternion& turn)
{
    phys::Body* body = ragdoll.GetParts()[part].body;
    phys::Transform transform;
    // Turns the body's offset from the pivot and adds the pivot back: a body one unit to the +X
    // side, turned 180 degrees about Z, ends one unit to the -X side.
    transform.position = ToKit(pivot + turn.Rotate(FromKit(body->GetPosition()) - pivot));
    // This product matches the turn of the offset while the body's rotation is the identity or
    // about the same axis. The tables keep to that: arm parts turn about Y, leg parts about X.
    transform.rotation = ToKit(FromKit(body->GetRotation()) * turn);
    Ragdoll::PlaceBody(body, transform);
}

void RagdollTest::ApplyToClump(AnimatedClump* model, float dt)
{
    gfx::Hierarchy* hierarchy = model ? model->GetHierarchy() : nullptr;
    if (!ragdoll.GetRoot() || !hierarchy)
        return;
    gfx::Interpolator& poses = hierarchy->GetInterpolator();
    int boneCount = poses.GetNodeCount();
    // Each driven bone has an entry here. The drive loop below multiplies onto the stored
    // rotation, so without this reset one frame's turn could pile onto the next. Bones the model
    // lacks are skipped.
    for (const RestRotation& rest : REST_POSE) {
        if (rest.bone < boneCount)
            poses.GetPose(rest.bone).rotation = ToGfx(rest.rotation);
    }
    hierarchy->UpdateMatrices();

    phys::Body* pelvis = ragdoll.GetRoot();
    Quaternion modelRotation = FromKit(pelvis->GetRotation()) * MODEL_FRAME;
    // The model's down direction is turned into the world with the pelvis: an unrotated pelvis at
    // (5, 2, 3) puts the model at (5, 2, 2).
    model->SetPosition(FromKit(pelvis->GetPosition()) + modelRotation.Rotate(MODEL_ORIGIN));
    model->SetRotation(modelRotation);
    model->Update(dt);

    const std::vector<Ragdoll::Part>& parts = ragdoll.GetParts();
    for (const BoneDrive& drive : BONE_DRIVES) {
        if (drive.bone >= boneCount)
            continue;
        // Two parts turned alike give the identity, so the ragdoll's overall rotation drops out
        // and stays with the model itself.
        Quaternion relative = FromKit(parts[drive.relativeTo].body->GetRotation()).Inverse() *
                              FromKit(parts[drive.part].body->GetRotation());
        // Changes the axis of the turn and keeps its angle: with a correction of 90 degrees about
        // Z, a 30 degree bend about X becomes 30 degrees about Y.
        relative = drive.correction * relative * drive.correction.Inverse();
        gfx::Quaternion& bone = poses.GetPose(drive.bone).rotation;
        bone = ToGfx(FromGfx(bone) * relative);
    }
    hierarchy->UpdateMatrices();
}

void RagdollTest::RemoveFromWorld()
{
    for (const Ragdoll::Part& part : ragdoll.GetParts()) {
        // Asking each body for its world makes a repeated call harmless, such as the destructor's
        // after an explicit removal.
        if (phys::World* world = part.body->GetWorld())
            world->RemoveBody(part.body);
    }
}
