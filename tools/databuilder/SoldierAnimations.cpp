// The soldier's key-frame animations, "<prefix>_<kind>_walk.anm" and the rest of the enemy's list, the
// boss's and the cut-scene figures'. A pose turns bones against their parents about the axes of the
// bind pose (x to the figure's left, y up, z forward) and lifts or lowers the whole figure; the key
// frames hold those turns on top of the skeleton's own rest turns.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Skeleton.h"
#include "tools/databuilder/SoldierFiles.h"

#include "engine/MathConstants.h"
#include "platform/gfx/Animation.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

using namespace Skeleton;
using gfx::Vector;

// The axes have unit length and stay fixed to the bind pose. With them a negative X turn swings a
// hanging limb forward, and a positive one leans the trunk forward or bends a knee.
const Vector X_AXIS{1.0f, 0.0f, 0.0f};
const Vector Y_AXIS{0.0f, 1.0f, 0.0f};
const Vector Z_AXIS{0.0f, 0.0f, 1.0f};

// Turns are kept per bone, away from the bind pose, so a bone left untouched keeps its rest turn
// once KeyOf adds the skeleton back.
struct Pose {
    std::array<gfx::Quaternion, BONE_COUNT> turns{};
    Vector lift; // moves the root

    // The new turn is multiplied on the left, so it acts after the bone's earlier ones and about
    // the unturned bind axes. Swapping two turns of one bone about different axes therefore
    // changes the pose.
    void Turn(int bone, const Vector& axis, float degrees)
    {
        turns[bone] = Multiply(AxisAngle(axis, degrees), turns[bone]);
    }
};

using Keys = std::vector<std::pair<float, Pose>>;

// The weapon held across the chest, muzzle forward.
void PortArms(Pose& pose)
{
    // Turns about the same axis add up along the chain: -25 and -65 make -90, which brings the
    // right forearm level.
    pose.Turn(UPPER_ARM_RIGHT, X_AXIS, -25.0f);
    pose.Turn(FOREARM_RIGHT, X_AXIS, -65.0f);
    pose.Turn(UPPER_ARM_LEFT, X_AXIS, -35.0f);
    // Together with the forearm's Y turn this carries the left hand across to the right side.
    pose.Turn(UPPER_ARM_LEFT, Z_AXIS, -15.0f);
    pose.Turn(FOREARM_LEFT, X_AXIS, -60.0f);
    pose.Turn(FOREARM_LEFT, Y_AXIS, -35.0f);
}

// The weapon at the shoulder, level with the eyes.
void AimArms(Pose& pose)
{
    pose.Turn(UPPER_ARM_RIGHT, X_AXIS, -80.0f);
    pose.Turn(FOREARM_RIGHT, X_AXIS, -10.0f);
    pose.Turn(UPPER_ARM_LEFT, X_AXIS, -75.0f);
    pose.Turn(UPPER_ARM_LEFT, Y_AXIS, -30.0f);
    pose.Turn(FOREARM_LEFT, X_AXIS, -20.0f);
    pose.Turn(FOREARM_LEFT, Y_AXIS, -25.0f);
}

// One step of a walk or run at phase 0 to 1: the legs swing against each other, the body bobs.
Pose Stride(float phase, float swing, float knee, float lean, bool armed)
{
    Pose pose;
    float s = std::sin(phase * 2.0f * PI);
    float c = std::cos(phase * 2.0f * PI);
    // At phase 0.25 and a swing of 22 the left thigh is 22 degrees forward and the right one 22
    // back; at 0.75 they have changed places.
    pose.Turn(THIGH_LEFT, X_AXIS, -swing * s);
    pose.Turn(THIGH_RIGHT, X_AXIS, swing * s);
    // The cosine runs a quarter cycle ahead, so a knee bends most while its thigh passes under the
    // body on the way forward: left at phase 0, right at 0.5. The other leg keeps a bend of 5
    // degrees.
    pose.Turn(SHIN_LEFT, X_AXIS, knee * std::max(0.0f, c) + 5.0f);
    pose.Turn(SHIN_RIGHT, X_AXIS, knee * std::max(0.0f, -c) + 5.0f);
    pose.Turn(SPINE, X_AXIS, lean);
    // The absolute value lowers the body twice per cycle, when the legs are spread. A swing of 22
    // gives -0.02 with the legs together and about -0.046 at phase 0.25.
    pose.lift = {0.0f, -0.02f - 0.03f * std::fabs(s) * swing / 25.0f, 0.0f};
    if (armed) {
        PortArms(pose);
    } else {
        // Each arm swings against the leg on its own side, by four fifths of the leg's angle.
        pose.Turn(UPPER_ARM_LEFT, X_AXIS, swing * 0.8f * s);
        pose.Turn(UPPER_ARM_RIGHT, X_AXIS, -swing * 0.8f * s);
        pose.Turn(FOREARM_LEFT, X_AXIS, -15.0f);
        pose.Turn(FOREARM_RIGHT, X_AXIS, -15.0f);
    }
    return pose;
}

// Samples Stride at nine evenly spaced phases. The ninth, at the full duration, repeats the first
// pose, so the animation loops without a jump. Steps of an eighth also land on phases 0.25 and
// 0.75, where the swing is widest.
Keys Cycle(float duration, float swing, float knee, float lean, bool armed)
{
    Keys keys;
    for (int i = 0; i <= 8; ++i) {
        float phase = float(i) / 8.0f;
        keys.push_back({phase * duration, Stride(phase, swing, knee, lean, armed)});
    }
    return keys;
}

Pose Standing()
{
    Pose pose;
    PortArms(pose);
    return pose;
}

// The left thigh's -85 and its shin's 85 cancel, so that shin stands upright, while the right shin
// lies back at 95 degrees. The drop of 0.42 is set by hand to suit these angles; changing either
// alone lifts the figure off the ground or sinks it.
Pose Kneeling()
{
    Pose pose;
    AimArms(pose);
    pose.lift = {0.0f, -0.42f, 0.0f};
    pose.Turn(THIGH_LEFT, X_AXIS, -85.0f);
    pose.Turn(SHIN_LEFT, X_AXIS, 85.0f);
    pose.Turn(THIGH_RIGHT, X_AXIS, 5.0f);
    pose.Turn(SHIN_RIGHT, X_AXIS, 90.0f);
    pose.Turn(FOOT_RIGHT, X_AXIS, -40.0f);
    return pose;
}

// Face down, the weapon forward in both hands and the head raised.
Pose Lying()
{
    Pose pose;
    // Turning the root tips the whole figure onto its face. The lift is added to the root's offset
    // and does not turn with it, so -0.9 still means backward and 0.14 up.
    pose.Turn(ROOT, X_AXIS, 90.0f);
    pose.lift = {0.0f, 0.14f, -0.9f};
    pose.Turn(UPPER_ARM_RIGHT, X_AXIS, -155.0f);
    pose.Turn(FOREARM_RIGHT, X_AXIS, -25.0f);
    pose.Turn(UPPER_ARM_LEFT, X_AXIS, -150.0f);
    pose.Turn(UPPER_ARM_LEFT, Y_AXIS, -20.0f);
    pose.Turn(FOREARM_LEFT, X_AXIS, -30.0f);
    // Neck and head bend back by 60 of the 90 degrees the root tipped them, so the face looks
    // ahead and slightly down.
    pose.Turn(NECK, X_AXIS, -35.0f);
    pose.Turn(HEAD, X_AXIS, -25.0f);
    pose.Turn(FOOT_LEFT, X_AXIS, 60.0f);
    pose.Turn(FOOT_RIGHT, X_AXIS, 60.0f);
    return pose;
}

Pose Aiming()
{
    Pose pose;
    AimArms(pose);
    return pose;
}

// The sign of windUp picks the phase: above zero the elbow is bent and the trunk leans back,
// otherwise the arm is nearly straight and the trunk leans forward. The chest twists along, by
// 22.5 degrees for 150 and by -18 for -120.
Pose Throw(float windUp)
{
    Pose pose;
    pose.Turn(UPPER_ARM_LEFT, X_AXIS, -40.0f);
    pose.Turn(UPPER_ARM_RIGHT, X_AXIS, windUp);
    pose.Turn(FOREARM_RIGHT, X_AXIS, windUp > 0.0f ? -70.0f : -10.0f);
    pose.Turn(CHEST, Y_AXIS, windUp * 0.15f);
    pose.Turn(SPINE, X_AXIS, windUp > 0.0f ? -8.0f : 12.0f);
    return pose;
}

Keys GrenadeThrow()
{
    // The arm positions 150 and -120 lie 90 degrees apart over the top of the shoulder. Standing
    // at both ends lets the throw start from and return to the armed stance.
    return {
        {0.0f, Standing()}, {0.35f, Throw(150.0f)}, {0.6f, Throw(-120.0f)}, {0.9f, Throw(-50.0f)}, {1.3f, Standing()}};
}

// Knees buckle, then the body falls on its back and stays.
Keys Death()
{
    Pose buckle;
    buckle.lift = {0.0f, -0.25f, 0.0f};
    buckle.Turn(THIGH_LEFT, X_AXIS, -40.0f);
    buckle.Turn(THIGH_RIGHT, X_AXIS, -30.0f);
    buckle.Turn(SHIN_LEFT, X_AXIS, 60.0f);
    buckle.Turn(SHIN_RIGHT, X_AXIS, 50.0f);
    buckle.Turn(SPINE, X_AXIS, 20.0f);
    Pose fallen;
    fallen.Turn(ROOT, X_AXIS, -90.0f);
    fallen.lift = {0.0f, 0.12f, 0.9f};
    fallen.Turn(UPPER_ARM_LEFT, Z_AXIS, 60.0f);
    fallen.Turn(UPPER_ARM_RIGHT, Z_AXIS, -70.0f);
    fallen.Turn(HEAD, Y_AXIS, 30.0f);
    // It starts from the bare rest pose, with the arms hanging, and has no key after the fall, so
    // the last pose is the final one.
    return {{0.0f, Pose()}, {0.5f, buckle}, {1.2f, fallen}};
}

Keys Idle()
{
    Pose breathe = Standing();
    breathe.Turn(CHEST, X_AXIS, -2.0f);
    breathe.Turn(HEAD, Y_AXIS, 10.0f);
    return {{0.0f, Standing()}, {1.0f, breathe}, {2.0f, Standing()}};
}

// Converts a turn about the bind axes into one relative to the parent bone: undo the parent's bind
// turn, apply the pose, then the bone's own bind turn. With no pose turn, what remains is the
// skeleton's rest turn. A root has no parent to undo.
gfx::KeyFrame KeyOf(const Pose& pose, int bone)
{
    int parent = Parent(bone);
    gfx::Quaternion toParent = parent < 0 ? gfx::Quaternion() : Conjugate(BindTurn(parent));
    gfx::Quaternion turn = Multiply(Multiply(toParent, pose.turns[bone]), BindTurn(bone));
    Vector offset = LocalOffset(bone);
    // Other bones keep the skeleton's offset, so limbs never change length; moving the root
    // carries the whole figure.
    if (bone == ROOT)
        offset = offset + pose.lift;
    return {turn, offset};
}

// Regroups whole-figure poses into one key list per bone, indexed by bone number. The keys must
// not be empty and must be in rising time, because the last one gives the duration.
gfx::Animation AnimationOf(const Keys& keys)
{
    gfx::Animation animation;
    animation.duration = keys.back().first;
    animation.nodes.resize(BONE_COUNT);
    for (int bone = 0; bone < BONE_COUNT; ++bone)
        for (const auto& [time, pose] : keys)
            animation.nodes[size_t(bone)].push_back({time, KeyOf(pose, bone)});
    return animation;
}

bool Write(GameDirectory& directory, const String& name, const Keys& keys)
{
    return WriteAnimation(directory, name, AnimationOf(keys));
}

// Standing at 0, kneeling at 0.7 s and, unless kneeling is the end, lying at the end.
Keys GetDown(bool kneelOnly)
{
    Keys keys = {{0.0f, Standing()}, {0.7f, Kneeling()}};
    if (!kneelOnly)
        keys.push_back({1.6f, Lying()});
    return keys;
}

// The grenade kind gets a single file without a weapon suffix; the other kinds get four files
// each. In the chained results the write stands before "&& ok", so one failure does not keep the
// later files from being written.
bool WriteSoldierSet(GameDirectory& directory, const String& prefix, int kind)
{
    if (kind == SoldierFiles::GRENADE_KIND)
        return Write(directory, prefix + "_grenade.anm", GrenadeThrow());
    String base = prefix + SoldierFiles::KINDS[kind];
    bool ok = Write(directory, base + "_walk.anm", Cycle(1.1f, 22.0f, 35.0f, 4.0f, true));
    ok = Write(directory, base + "_lie.anm", GetDown(kind == SoldierFiles::BAZOOKA_KIND)) && ok;
    ok = Write(directory, base + "_run.anm", Cycle(0.65f, 38.0f, 70.0f, 12.0f, true)) && ok;
    return Write(directory, base + "_aim.anm", {{0.0f, Standing()}, {0.4f, Aiming()}}) && ok;
}

} // namespace

// Writes 17 files for each of the eight factions, then three for the boss, whose walk and run
// swing the arms freely, and three for the cut-scenes, two of which repeat the soldier's walk and
// run.
bool BuildSoldierAnimations(GameDirectory& directory)
{
    bool ok = true;
    for (int faction = 0; faction < SoldierFiles::FACTION_COUNT; ++faction)
        for (int kind = 0; kind < SoldierFiles::KIND_COUNT; ++kind)
            ok = WriteSoldierSet(directory, SoldierFiles::Prefix(faction), kind) && ok;
    String boss = SoldierFiles::BOSS_PREFIX;
    ok = Write(directory, boss + "_Walk.anm", Cycle(1.2f, 20.0f, 30.0f, 0.0f, false)) && ok;
    ok = Write(directory, boss + "_Death.anm", Death()) && ok;
    ok = Write(directory, boss + "_run.anm", Cycle(0.7f, 35.0f, 65.0f, 10.0f, false)) && ok;
    String cutscenes = SoldierFiles::CUTSCENE_FOLDER;
    ok = Write(directory, cutscenes + "cut1.anm", Cycle(1.1f, 22.0f, 35.0f, 4.0f, true)) && ok;
    ok = Write(directory, cutscenes + "cut2.anm", Cycle(0.65f, 38.0f, 70.0f, 12.0f, true)) && ok;
    return Write(directory, cutscenes + "cut3.anm", Idle()) && ok;
}
