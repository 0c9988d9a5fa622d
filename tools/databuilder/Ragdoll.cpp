// The ragdoll description "Ragdoll\Ragdoll.ini" and a point file per body "ragdoll\<section>.tk": eleven
// boxes in the order the ragdoll maps them to the soldier's bones, hinged at elbows and knees and joined
// by cone joints at shoulders, hips, neck and waist. The description stands with z up, the pelvis at
// the origin and the figure's left at +x.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"

#include "engine/String.h"
#include "platform/gfx/Vector.h"

#include <string>
#include <vector>

namespace
{

using gfx::Vector;

// One box of the ragdoll. The position goes into the description and the half size only into the
// point file. Half sizes count from the box's middle: the left forearm at z 0.06 with 0.13 reaches
// up to 0.19, the height of the ElbowLeft pivot and of the upper arm's lower end.
struct Body {
    const char* name; // the section: "DisplayRagdoll" and the part
    Vector position;
    Vector halfSize;
};

// Forearms, upper arms, head, shins, thighs, pelvis, torso: the ragdoll's part order.
const Body BODIES[] = {
    {"DisplayRagdollForearmLeft", {0.112f, 0.0f, 0.06f}, {0.04f, 0.04f, 0.13f}},
    {"DisplayRagdollForearmRight", {-0.092f, 0.0f, 0.06f}, {0.04f, 0.04f, 0.13f}},
    {"DisplayRagdollUpperArmLeft", {0.115f, 0.0f, 0.32f}, {0.05f, 0.05f, 0.13f}},
    {"DisplayRagdollUpperArmRight", {-0.093f, 0.0f, 0.32f}, {0.05f, 0.05f, 0.13f}},
    {"DisplayRagdollHead", {0.0f, 0.0f, 0.62f}, {0.1f, 0.11f, 0.12f}},
    {"DisplayRagdollShinLeft", {0.11f, 0.0f, -0.62f}, {0.055f, 0.06f, 0.2f}},
    {"DisplayRagdollShinRight", {-0.09f, 0.0f, -0.62f}, {0.055f, 0.06f, 0.2f}},
    {"DisplayRagdollThighLeft", {0.113f, -0.005f, -0.245f}, {0.07f, 0.07f, 0.16f}},
    {"DisplayRagdollThighRight", {-0.09f, -0.005f, -0.245f}, {0.07f, 0.07f, 0.16f}},
    {"DisplayRagdollPelvis", {0.0f, 0.0f, 0.0f}, {0.16f, 0.1f, 0.09f}},
    {"DisplayRagdollTorso", {0.0f, 0.0f, 0.25f}, {0.19f, 0.12f, 0.16f}},
};

// A joint that turns about one axis. The bodies are named without the "Display" that starts the
// names in BODIES, so the two spellings are not interchangeable.
struct Hinge {
    const char* name;
    const char* bodyA;
    const char* bodyB;
    Vector pivot;
    float minimum;
    float maximum;
};

// The axis is the same +x for all four, so the sign of the range decides which way a limb folds:
// elbows from -2.4 to 0, knees from 0 to 2.4. Zero is the straight limb of the description.
const Hinge HINGES[] = {
    {"ElbowLeft", "RagdollForearmLeft", "RagdollUpperArmLeft", {0.115f, 0.0f, 0.19f}, -2.4f, 0.0f},
    {"ElbowRight", "RagdollForearmRight", "RagdollUpperArmRight", {-0.093f, 0.0f, 0.19f}, -2.4f, 0.0f},
    {"KneeLeft", "RagdollShinLeft", "RagdollThighLeft", {0.11051f, -0.0013669f, -0.41472f}, 0.0f, 2.4f},
    {"KneeRight", "RagdollShinRight", "RagdollThighRight", {-0.091588f, -0.0013915f, -0.41573f}, 0.0f, 2.4f},
};

// A joint that swings within a cone. Just the cone's limits differ from joint to joint; the limits
// for twist and plane are constants in Description.
struct ConeJoint {
    const char* name;
    const char* bodyA;
    const char* bodyB;
    Vector pivot;
    // Points along the limb away from the torso or pelvis: down for arms and thighs, up for head
    // and torso. The plane axis must stay at right angles to it, as it does in each row.
    Vector twistAxis;
    Vector planeAxis;
    float coneMin;
    float coneMax;
};

// The hips have an uneven cone, -0.3 to 1.1, while the other joints swing equally far both ways.
const ConeJoint CONES[] = {
    {"ShoulderLeft",
     "RagdollUpperArmLeft",
     "RagdollTorso",
     {0.11691f, -0.00083983f, 0.45601f},
     {0, 0, -1},
     {0, 1, 0},
     -1.2f,
     1.2f},
    {"ShoulderRight",
     "RagdollUpperArmRight",
     "RagdollTorso",
     {-0.092447f, 0.0097451f, 0.45349f},
     {0, 0, -1},
     {0, 1, 0},
     -1.2f,
     1.2f},
    {"HipLeft",
     "RagdollThighLeft",
     "RagdollPelvis",
     {0.11515f, -0.0093022f, -0.072385f},
     {0, 0, -1},
     {1, 0, 0},
     -0.3f,
     1.1f},
    {"HipRight",
     "RagdollThighRight",
     "RagdollPelvis",
     {-0.087706f, -0.0092005f, -0.074035f},
     {0, 0, -1},
     {1, 0, 0},
     -0.3f,
     1.1f},
    {"Neck", "RagdollHead", "RagdollTorso", {0.0f, 0.0f, 0.5f}, {0, 0, 1}, {1, 0, 0}, -0.5f, 0.5f},
    {"Waist", "RagdollTorso", "RagdollPelvis", {0.0f, 0.0f, 0.1f}, {0, 0, 1}, {1, 0, 0}, -0.4f, 0.4f},
};

// The text version comes first because the one for numbers below ends in it.
void Line(std::string& text, const char* key, const char* value)
{
    text += std::string(key) + "=" + value + "\n";
}

// Writes six decimals, so 0.112 becomes "0.112000". The formatted string is a temporary that lives
// until the inner call returns, which is long enough as the text is copied there.
void Line(std::string& text, const char* key, float value)
{
    Line(text, key, FormatString("%f", value).c_str());
}

// Spreads a vector over three keys: the prefix "Position" gives PositionX, PositionY and
// PositionZ.
void Triple(std::string& text, const char* prefix, const Vector& v)
{
    Line(text, (std::string(prefix) + "X").c_str(), v.x);
    Line(text, (std::string(prefix) + "Y").c_str(), v.y);
    Line(text, (std::string(prefix) + "Z").c_str(), v.z);
}

// Builds the whole ini text: first the numbered list of objects, then one section for each of
// them. Both parts walk the three tables in the same order, and the list's names must equal the
// section headings.
std::string Description()
{
    std::vector<std::pair<const char*, const char*>> objects; // type, section
    for (const Body& body : BODIES)
        objects.push_back({"RigidBody", body.name});
    for (const Hinge& hinge : HINGES)
        objects.push_back({"ConstraintHinge", hinge.name});
    for (const ConeJoint& cone : CONES)
        objects.push_back({"ConstraintRagdoll", cone.name});
    std::string text = "; Ragdoll of the soldiers: bodies in the order of the bone mapping, then joints\n[General]\n";
    Line(text, "NumberOfObjects", FormatString("%d", int(objects.size())).c_str());
    // Objects count from 1 in the file: 1 to 11 are the bodies, 12 to 15 the hinges and 16 to 21
    // the cone joints. A row put in the middle of BODIES would shift the numbers of those after
    // it.
    for (size_t k = 0; k < objects.size(); ++k) {
        Line(text, FormatString("Object%dType", int(k + 1)).c_str(), objects[k].first);
        Line(text, FormatString("Object%dName", int(k + 1)).c_str(), objects[k].second);
    }
    for (const Body& body : BODIES) {
        text += std::string("\n[") + body.name + "]\n";
        Triple(text, "Position", body.position);
    }
    for (const Hinge& hinge : HINGES) {
        text += std::string("\n[") + hinge.name + "]\n";
        Line(text, "RigidBodyA", hinge.bodyA);
        Line(text, "HasSecondBody", "1");
        Line(text, "RigidBodyB", hinge.bodyB);
        Triple(text, "WorldAxis", {1.0f, 0.0f, 0.0f});
        Triple(text, "Position", hinge.pivot);
        Line(text, "IsLimited", "1");
        Line(text, "MinLimitAngle", hinge.minimum);
        Line(text, "MaxLimitAngle", hinge.maximum);
    }
    for (const ConeJoint& cone : CONES) {
        text += std::string("\n[") + cone.name + "]\n";
        Line(text, "RigidBodyA", cone.bodyA);
        Line(text, "HasSecondBody", "1");
        Line(text, "RigidBodyB", cone.bodyB);
        Triple(text, "PlaneAxis", cone.planeAxis);
        Triple(text, "TwistAxis", cone.twistAxis);
        Line(text, "TwistMin", -0.3f);
        Line(text, "TwistMax", 0.3f);
        Line(text, "ConeMin", cone.coneMin);
        Line(text, "ConeMax", cone.coneMax);
        Line(text, "PlaneMin", -0.6f);
        Line(text, "PlaneMax", 0.6f);
        // The point carries the name of the joint's own section.
        Line(text, "Point", cone.name);
        Triple(text, "Position", cone.pivot);
    }
    return text;
}

// The eight corners of the body's box, in its own frame.
std::string Points(const Body& body)
{
    std::string text = "8\n";
    // The three low bits of the number choose the signs of x, y and z. Corner 0 is negative on all
    // axes; corner 5, binary 101, is +x, -y, +z, which for the head gives 0.1, -0.11, 0.12.
    for (int corner = 0; corner < 8; ++corner) {
        Vector h = body.halfSize;
        text += FormatString("%f %f %f\n", corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z);
    }
    return text;
}

// Copies the characters alone, without a closing zero.
std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

} // namespace

// Writes the description and the point files, whose names repeat the body's section name. A failed
// file does not stop the others, since the call stands before "&& ok", but the result is then
// false.
bool BuildRagdoll(GameDirectory& directory)
{
    bool ok = directory.AddArchived("game\\Ragdoll\\Ragdoll.ini", Bytes(Description()));
    for (const Body& body : BODIES)
        ok = directory.AddArchived(String("game\\ragdoll\\") + body.name + ".tk", Bytes(Points(body))) && ok;
    return ok;
}
