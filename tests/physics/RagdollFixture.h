/*
 * Prints a standard soldier description as text, writes it to disk and gives tests a fixture in
 * which it is loaded. StandardIni prints the three tables of bodies, hinges and joints,
 * WriteStandard adds the point files, and the tests compare their results with the same rows. The
 * order of the rows matters: objects are numbered as they are printed, and the tests find bodies
 * and joints by index. A test that needs another description edits the text or writes other files
 * and loads again.
 */
#pragma once

#include "PhysicsTest.h"

#include "engine/Globals.h"
#include "physics/KitVector.h"
#include "physics/RagdollDefinition.h"

#include <cstdarg>
#include <cstdio>
#include <string>

// A ragdoll description of a soldier about 1.6 units tall, in the description's frame (Z up): its "Ragdoll.ini"
// and one box-shaped point file per body, written into the test directory, which is the project path.
namespace ragdolltest
{

// The section is also the name of the point file, and the body's name is the section without
// "Display". The last field is half the box's size along each axis, measured from the position.
struct BodyBox {
    const char* section;
    Vector3 position;
    Vector3 half;
};

// The eleven bodies in the order the soldier's ragdoll needs.
inline const BodyBox BODIES[] = {
    {"DisplayRagdollForearmPlusX", {0.16f, 0.0f, 0.1f}, {0.035f, 0.035f, 0.1f}},
    {"DisplayRagdollForearmMinusX", {-0.14f, 0.0f, 0.1f}, {0.035f, 0.035f, 0.1f}},
    {"DisplayRagdollUpperArmPlusX", {0.16f, 0.0f, 0.33f}, {0.04f, 0.04f, 0.115f}},
    {"DisplayRagdollUpperArmMinusX", {-0.14f, 0.0f, 0.33f}, {0.04f, 0.04f, 0.115f}},
    {"DisplayRagdollHead", {0.01f, 0.0f, 0.62f}, {0.08f, 0.09f, 0.1f}},
    {"DisplayRagdollShinPlusX", {0.11f, 0.0f, -0.62f}, {0.05f, 0.05f, 0.2f}},
    {"DisplayRagdollShinMinusX", {-0.09f, 0.0f, -0.62f}, {0.05f, 0.05f, 0.2f}},
    {"DisplayRagdollThighPlusX", {0.11f, 0.0f, -0.245f}, {0.06f, 0.06f, 0.165f}},
    {"DisplayRagdollThighMinusX", {-0.09f, 0.0f, -0.245f}, {0.06f, 0.06f, 0.165f}},
    {"DisplayRagdollPelvis", {0.01f, 0.0f, 0.0f}, {0.14f, 0.09f, 0.07f}},
    {"DisplayRagdollTorso", {0.01f, 0.0f, 0.27f}, {0.15f, 0.1f, 0.18f}},
};

// The two body names lack "Display" and are printed as RigidBodyA and RigidBodyB; the joint built
// from them takes b as its first body. The pivot is in the description's frame and the angles are
// in radians.
struct Hinge {
    const char* section;
    const char* a;
    const char* b;
    Vector3 pivot;
    int limited;
    float minAngle;
    float maxAngle;
};

// About the X axis: elbows bend one way, knees the other; the neck hinge is not limited and makes no joint.
inline const Hinge HINGES[] = {
    {"ElbowPlusX", "RagdollForearmPlusX", "RagdollUpperArmPlusX", {0.16f, 0.0f, 0.205f}, 1, 0.0f, 2.2f},
    {"ElbowMinusX", "RagdollForearmMinusX", "RagdollUpperArmMinusX", {-0.14f, 0.0f, 0.205f}, 1, 0.0f, 2.2f},
    {"KneePlusX", "RagdollShinPlusX", "RagdollThighPlusX", {0.11f, 0.0f, -0.415f}, 1, -2.0f, 0.0f},
    {"KneeMinusX", "RagdollShinMinusX", "RagdollThighMinusX", {-0.09f, 0.0f, -0.415f}, 1, -2.0f, 0.0f},
    {"NeckHinge", "RagdollHead", "RagdollTorso", {0.01f, 0.0f, 0.5f}, 0, 0.0f, 0.0f},
};

// The cone range is an angle about the plane axis, counted from the twist axis. A range that is
// not even about 0 tilts the axis around which the limb may swing.
struct Joint {
    const char* section;
    const char* a;
    const char* b;
    Vector3 pivot;
    Vector3 twist;
    Vector3 plane;
    float coneMin;
    float coneMax;
};

// The shoulders are the uneven case: -0.2 to 1.2 has the middle 0.5 and half the width 0.7. The
// other four ranges are centred on 0.
inline const Joint JOINTS[] = {
    {"ShoulderPlusX", "RagdollUpperArmPlusX", "RagdollTorso", {0.16f, 0.0f, 0.45f}, {0, 0, -1}, {0, 1, 0}, -0.2f, 1.2f},
    {"ShoulderMinusX",
     "RagdollUpperArmMinusX",
     "RagdollTorso",
     {-0.14f, 0.0f, 0.45f},
     {0, 0, -1},
     {0, 1, 0},
     -0.2f,
     1.2f},
    {"HipPlusX", "RagdollThighPlusX", "RagdollPelvis", {0.11f, 0.0f, -0.075f}, {0, 0, -1}, {1, 0, 0}, -0.4f, 0.4f},
    {"HipMinusX", "RagdollThighMinusX", "RagdollPelvis", {-0.09f, 0.0f, -0.075f}, {0, 0, -1}, {1, 0, 0}, -0.4f, 0.4f},
    {"Neck", "RagdollHead", "RagdollTorso", {0.01f, 0.0f, 0.51f}, {0, 0, 1}, {1, 0, 0}, -0.3f, 0.3f},
    {"Waist", "RagdollTorso", "RagdollPelvis", {0.01f, 0.0f, 0.075f}, {0, 0, 1}, {0, 1, 0}, -0.3f, 0.3f},
};

constexpr int OBJECT_COUNT = 11 + 5 + 6 + 1; // bodies, hinges, joints and a body without the prefix
// Four limited hinges and six ragdoll joints; the head is held by "Neck" alone, as "NeckHinge"
// makes nothing.
constexpr int JOINT_COUNT = 4 + 6;

// The attribute needs a declaration of its own, since GCC does not take it in this place on a
// definition. It makes the compiler check the arguments against the format.
inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut without a sign, so longer sections are put together from
    // several calls.
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

inline std::string Vec(const char* prefix, const Vector3& v)
{
    return Format("%sX=%g\r\n%sY=%g\r\n%sZ=%g\r\n", prefix, v.x, prefix, v.y, prefix, v.z);
}

inline std::string StandardIni()
{
    std::string general = "[General]\r\n", sections;
    int k = 0;
    // Numbers the objects from 1 and lists them under [General]; the caller adds the matching
    // section to the other string.
    auto add = [&](const char* type, const char* name) {
        ++k;
        general += Format("Object%dType=%s\r\nObject%dName=%s\r\n", k, type, k, name);
    };
    for (const BodyBox& body : BODIES) {
        add("RigidBody", body.section);
        sections += Format("[%s]\r\n", body.section) + Vec("Position", body.position);
    }
    // Has no "Display" prefix, and WriteStandard gives it no point file: it counts as an object
    // but makes no body.
    add("RigidBody", "RagdollFoot");
    sections += "[RagdollFoot]\r\n" + Vec("Position", {0, 0, -1});
    for (const Hinge& hinge : HINGES) {
        add("ConstraintHinge", hinge.section);
        sections +=
            Format("[%s]\r\nRigidBodyA=%s\r\nHasSecondBody=1\r\nRigidBodyB=%s\r\n", hinge.section, hinge.a, hinge.b) +
            Vec("WorldAxis", {1, 0, 0}) + Vec("Position", hinge.pivot) +
            Format("IsLimited=%d\r\nMinLimitAngle=%g\r\nMaxLimitAngle=%g\r\n", hinge.limited, hinge.minAngle,
                   hinge.maxAngle);
    }
    for (const Joint& joint : JOINTS) {
        add("ConstraintRagdoll", joint.section);
        sections +=
            Format("[%s]\r\nRigidBodyA=%s\r\nHasSecondBody=1\r\nRigidBodyB=%s\r\n", joint.section, joint.a, joint.b) +
            Vec("PlaneAxis", joint.plane) + Vec("TwistAxis", joint.twist) +
            Format("TwistMin=-0.3\r\nTwistMax=0.3\r\nConeMin=%g\r\nConeMax=%g\r\nPlaneMin=-0.5\r\n"
                   "PlaneMax=0.5\r\nPoint=unused\r\n",
                   joint.coneMin, joint.coneMax) +
            Vec("Position", joint.pivot);
    }
    // The count is known only now, and it has to stand before the sections: after them it would
    // belong to the last section instead of [General].
    return "; a soldier\r\n" + general + Format("NumberOfObjects=%d\r\n", k) + sections;
}

// The eight corners of a box about the body's origin, as a point file.
inline std::string BoxPoints(const Vector3& half)
{
    std::string text = "8\n";
    // Each bit of i picks the sign on one axis: i = 5 has bits 0 and 2 set and gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        text += Format("%f %f %f\n", i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    return text;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends and zero bytes as they are given. The unnamed stream closes at
    // the end of the statement, so the file is complete when a load follows.
    std::ofstream(path, std::ios::binary) << text;
}

// Writes the description into the folder "Ragdoll" of the directory, which it makes the project path.
inline void WriteStandard(const std::filesystem::path& directory, const std::string& ini = StandardIni())
{
    projectPath = "";
    WriteFile(directory / "Ragdoll" / "Ragdoll.ini", ini);
    for (const BodyBox& body : BODIES)
        WriteFile(directory / "Ragdoll" / (std::string(body.section) + ".tk"), BoxPoints(body.half));
}

} // namespace ragdolltest

// A physics world and the loaded standard description, dropped again after the test.
class RagdollWorldTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The files have to exist before the load below reads them.
        ragdolltest::WriteStandard(directory);
        LoadRagdollDefinition();
    }

    void TearDown() override
    {
        // Also runs after tests that have unloaded the description themselves, so a second unload
        // must do no harm.
        UnloadRagdollDefinition();
        PhysicsTest::TearDown();
    }
};
