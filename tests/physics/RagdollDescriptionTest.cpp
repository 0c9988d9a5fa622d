/*
 * Checks how a ragdoll description on disk becomes shapes, bodies and joints, and what is logged
 * when it cannot. The fixture has already written and loaded the standard description when a test
 * starts, so a test with its own description unloads it, writes new files and loads again. The
 * load fills what FindRagdollShape answers, and Ragdoll::Build makes bodies and joints from that
 * loaded state. Messages are read back through ReadLog. One test checks just the cone axis
 * arithmetic, and the last one steps a world to see which way a hinge turns.
 */
#include "RagdollFixture.h"

#include "physics/IniFile.h"
#include "physics/Ragdoll.h"
#include "platform/phys/Body.h"
#include "platform/phys/Constraint.h"
#include "platform/phys/ConvexHullShape.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/World.h"

#include <cmath>

namespace
{

using namespace ragdolltest;

using RagdollDescriptionTest = RagdollWorldTest;

// The search is case-sensitive and matches anywhere, so an expected text may leave out the start
// or the end of its log line.
bool Contains(const std::string& log, const std::string& text)
{
    return log.find(text) != std::string::npos;
}

// EXPECT_NEAR does not stop the test, so one call can report all three components; a failure shows
// a line of this helper, not the caller's.
void ExpectVector(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST_F(RagdollDescriptionTest, TheBodiesAndJointsAreThoseOfTheDescription)
{
    Ragdoll ragdoll;
    // Build returns the number of objects the description names, not the number it could make: 23
    // here, although 11 bodies and 10 joints result.
    EXPECT_EQ(ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 3, "Ragdoll\\"), OBJECT_COUNT);
    const std::vector<Ragdoll::Part>& parts = ragdoll.GetParts();
    ASSERT_EQ(parts.size(), 11u) << "RagdollFoot lacks the prefix";
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ("Display" + parts[i].name, BODIES[i].section);
        phys::Body* body = parts[i].body;
        ExpectVector(FromKit(body->GetPosition()), BODIES[i].position);
        // StandardIni writes neither a mass nor a motion type, so these are the values a body gets
        // when the description is silent.
        EXPECT_FLOAT_EQ(body->GetMass(), 10.0f);
        EXPECT_EQ(body->GetMotionType(), phys::MotionType::SphereInertia);
        // The second argument of Build sits in the upper 16 bits and the layer in the lower ones:
        // 3 * 65536 + 21 = 196629.
        EXPECT_EQ(body->GetFilterInfo(), 3u * 65536u + 21u);
        ASSERT_EQ(body->GetShape()->GetType(), phys::ShapeType::ConvexHull);
        EXPECT_FLOAT_EQ(static_cast<phys::ConvexHullShape*>(body->GetShape())->GetRadius(), 0.01f);
        EXPECT_EQ(body->GetShape(), FindRagdollShape(parts[i].name)) << "shared";
    }
    EXPECT_EQ(ragdoll.GetRoot(), ragdoll.FindBody("RagdollPelvis"));
    EXPECT_EQ(ragdoll.FindBody("RagdollFoot"), nullptr);
    EXPECT_FALSE(Contains(ReadLog(), "RagdollFoot.tk")) << "no point file is read for it";

    const std::vector<phys::Constraint*>& joints = ragdoll.GetConstraints();
    ASSERT_EQ(joints.size(), size_t(JOINT_COUNT)) << "the hinge that is not limited makes no joint";
    // The unlimited hinge is the last row of HINGES, so joint i still matches hinge i here and the
    // ragdoll joints follow from index 4. An unlimited hinge placed earlier in the table would
    // shift both loops.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(dynamic_cast<phys::HingeConstraint*>(joints[i]), nullptr);
        EXPECT_EQ(joints[i]->GetFirstBody(), ragdoll.FindBody(HINGES[i].b)) << "the second body comes first";
        EXPECT_EQ(joints[i]->GetSecondBody(), ragdoll.FindBody(HINGES[i].a));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(dynamic_cast<phys::RagdollConstraint*>(joints[4 + i]), nullptr);
        EXPECT_EQ(joints[4 + i]->GetFirstBody(), ragdoll.FindBody(JOINTS[i].b));
    }

    Ragdoll boxes;
    boxes.Build(RAGDOLL_BOX_SHAPES, 4, "");
    // Index 9 is the pelvis, whose half extents are 0.14, 0.09 and 0.07.
    phys::Shape* box = boxes.GetParts()[9].body->GetShape();
    ASSERT_EQ(box->GetType(), phys::ShapeType::Box);
    phys::Vector4 half = static_cast<phys::BoxShape*>(box)->GetHalfExtents();
    // The convex shape's bounding box, its radius included; the kit's box may hold the radius twice.
    EXPECT_NEAR(half.x, 0.14f + 0.015f, 0.0051f);
    // The tolerance accepts the radius of 0.01 counted once or twice: 0.07 + 0.01 = 0.08 and 0.07
    // + 0.02 = 0.09 both lie within 0.0051 of 0.085.
    EXPECT_NEAR(half.z, 0.07f + 0.015f, 0.0051f);

    ragdoll.Release();
    EXPECT_TRUE(ragdoll.GetParts().empty());
    EXPECT_EQ(ragdoll.GetRoot(), nullptr);
}

TEST_F(RagdollDescriptionTest, TheConeIsCentredOnTheMiddleOfItsRange)
{
    const Vector3 twist(0, 0, -1), plane(1, 0, 0);
    ExpectVector(Ragdoll::ConeAxis(twist, plane, -0.4f, 0.4f), twist);
    // The axis turns about the plane axis by minus the middle of the range: (0 + 0.8) / 2 = 0.4,
    // hence -0.4. The range above has the middle 0 and the one below 0.00075, so both keep the
    // twist axis.
    ExpectVector(Ragdoll::ConeAxis(twist, plane, 0.0f, 0.8f), Quaternion(-0.4f, plane).Rotate(twist));
    // offsets up to 0.001 are ignored
    ExpectVector(Ragdoll::ConeAxis(twist, plane, 0.0f, 0.0015f), twist);
}

TEST_F(RagdollDescriptionTest, NamesLoseEveryDisplayAndBrokenFilesAreReported)
{
    UnloadRagdollDefinition();
    // Objects 2 to 5 have no section of their own, which is logged but does not stop them:
    // RagdollShort still becomes a body. Object 7 has a type that makes nothing, and Loose names a
    // second body that is not described.
    WriteFile(directory / "Ragdoll" / "Ragdoll.ini",
              "[General]\nNumberOfObjects=7\n"
              "Object1Type=RigidBody\nObject1Name=DisplayRagdollDisplayArm\n"
              "Object2Type=RigidBody\nObject2Name=DisplayRagdollEmpty\n"
              "Object3Type=RigidBody\nObject3Name=DisplayRagdollFlat\n"
              "Object4Type=RigidBody\nObject4Name=DisplayRagdollMissing\n"
              "Object5Type=RigidBody\nObject5Name=DisplayRagdollShort\n"
              "Object6Type=ConstraintHinge\nObject6Name=Loose\n"
              "Object7Type=Spring\nObject7Name=Other\n"
              "[DisplayRagdollDisplayArm]\nPositionX=1\n"
              "[Loose]\nRigidBodyA=RagdollArm\nHasSecondBody=1\nRigidBodyB=RagdollMissing\nIsLimited=1\n");
    WriteFile(directory / "Ragdoll" / "DisplayRagdollDisplayArm.tk", BoxPoints({0.1f, 0.1f, 0.1f}));
    WriteFile(directory / "Ragdoll" / "DisplayRagdollEmpty.tk", "0\n1 2 3\n");
    // All four points have z = 0, so there is no volume between them.
    WriteFile(directory / "Ragdoll" / "DisplayRagdollFlat.tk", "4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n");
    // Eight points are announced and four can be read: the line "bad" is not counted, and (0, 0,
    // 1) is the point that leaves the plane z = 0 of the first three.
    WriteFile(directory / "Ragdoll" / "DisplayRagdollShort.tk", "8\n0 0 0\n1 0 0\n0 1 0\nbad\n0 0 1\n");
    LoadRagdollDefinition();
    EXPECT_NE(FindRagdollShape("RagdollArm"), nullptr);
    EXPECT_EQ(FindRagdollShape("RagdollEmpty"), nullptr) << "a count of 0 gives no shape";
    EXPECT_EQ(FindRagdollShape("RagdollFlat"), nullptr);
    EXPECT_EQ(FindRagdollShape("RagdollMissing"), nullptr);
    EXPECT_NE(FindRagdollShape("RagdollShort"), nullptr) << "the points before the end of the file";

    Ragdoll ragdoll;
    // All seven objects count, though three bodies lack a shape and neither the joint nor the
    // spring makes anything. The two parts left are RagdollArm and RagdollShort.
    EXPECT_EQ(ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 1, ""), 7);
    ASSERT_EQ(ragdoll.GetParts().size(), 2u);
    EXPECT_EQ(ragdoll.GetParts()[0].name, "RagdollArm");
    EXPECT_FLOAT_EQ(ragdoll.GetParts()[0].body->GetPosition().x, 1.0f);
    EXPECT_EQ(ragdoll.GetRoot(), nullptr);
    EXPECT_TRUE(ragdoll.GetConstraints().empty());

    std::string log = ReadLog();
    // The point file messages spell the folder in lower case although the files were written to
    // "Ragdoll", so the expected text has to keep that spelling.
    EXPECT_TRUE(Contains(log, "point file ragdoll\\DisplayRagdollEmpty.tk holds no points")) << log;
    EXPECT_TRUE(Contains(log, "DisplayRagdollFlat.tk span no volume"));
    EXPECT_TRUE(Contains(log, "cannot open point file ragdoll\\DisplayRagdollMissing.tk"));
    EXPECT_TRUE(Contains(log, "DisplayRagdollShort.tk holds 4 of its 8 points"));
    EXPECT_TRUE(Contains(log, "Ragdoll::Build: body RagdollEmpty has no shape"));
    EXPECT_TRUE(Contains(log, "Ragdoll::Build: the description makes no body RagdollPelvis"));
    EXPECT_TRUE(Contains(log, "joint Loose does not join two bodies"));
    EXPECT_TRUE(Contains(log, "Key[DisplayRagdollEmpty][*] - not defined"));
}

TEST_F(RagdollDescriptionTest, WithoutADescriptionNothingIsBuilt)
{
    UnloadRagdollDefinition();
    Ragdoll ragdoll;
    EXPECT_EQ(ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 1, ""), 0);
    EXPECT_TRUE(Contains(ReadLog(), "no ragdoll description is loaded"));

    // A load that finds no file still leaves a state Build can work on: it returns 0, as for a
    // description that names no objects.
    std::filesystem::remove_all(directory / "Ragdoll");
    LoadRagdollDefinition();
    EXPECT_TRUE(Contains(ReadLog(), "ragdoll: cannot open Ragdoll\\Ragdoll.ini"));
    EXPECT_EQ(ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 1, ""), 0) << "a missing NumberOfObjects means no objects";
    EXPECT_TRUE(ragdoll.GetParts().empty());

    WriteFile(directory / "Ragdoll" / "Ragdoll.ini", "[General]\nNumberOfObjects=2000000000\n");
    LoadRagdollDefinition();
    EXPECT_TRUE(Contains(ReadLog(), "ragdoll: 2000000000 objects, reading the first 1000"));
}

// An empty or garbage description, or one holding a value that is not a finite number, is said in one line
// and the level goes on without ragdoll bodies.
TEST_F(RagdollDescriptionTest, DescriptionsWithoutBodiesOrWithNonFiniteValuesAreSaid)
{
    std::string nanPosition = StandardIni();
    // The 10 characters of "PositionX=" are skipped and one is replaced, so the first body's 0.16
    // becomes "nan.16"; the start of the text decides how it is read.
    nanPosition.replace(nanPosition.find("PositionX=") + 10, 1, "nan");
    std::string hugeAngle = StandardIni();
    // In the same way the first elbow's 2.2 becomes "1e999.2", which is beyond the range of float
    // and double and reads as infinite.
    hugeAngle.replace(hugeAngle.find("MaxLimitAngle=") + 14, 1, "1e999");
    // The array has zero bytes in its middle. Passing sizeof garbage - 1 to std::string keeps them
    // and drops just the closing terminator.
    const char garbage[] = "\x01\xff[[[ no pairs here\n\0\0junk";
    const struct {
        const char* what;
        std::string ini;
        const char* line;
    } cases[] = {
        {"empty", "", "ragdoll: Ragdoll\\Ragdoll.ini describes no bodies"},
        {"garbage", std::string(garbage, sizeof garbage - 1), "ragdoll: Ragdoll\\Ragdoll.ini describes no bodies"},
        {"nan position", nanPosition,
         "ragdoll: Ragdoll\\Ragdoll.ini: [DisplayRagdollForearmPlusX] PositionX is not a finite number"},
        {"infinite angle", hugeAngle,
         "ragdoll: Ragdoll\\Ragdoll.ini: [ElbowPlusX] MaxLimitAngle is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnloadRagdollDefinition();
        WriteFile(directory / "Ragdoll" / "Ragdoll.ini", c.ini);
        // The log keeps growing and the first two cases expect the same line, so each case looks
        // at nothing but the text added after this point.
        const size_t before = ReadLog().size();
        LoadRagdollDefinition();
        const std::string log = ReadLog().substr(before);
        EXPECT_TRUE(Contains(log, std::string("***ERROR: ") + c.line)) << log;
        Ragdoll ragdoll;
        ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 1, "");
        EXPECT_TRUE(ragdoll.GetParts().empty());
        EXPECT_TRUE(ragdoll.GetConstraints().empty());
    }

    // A point file with a coordinate that is not a number gives no shape, like a missing one.
    UnloadRagdollDefinition();
    WriteStandard(directory);
    // Three points could not enclose a volume either, so it is the log text that shows the
    // non-finite value to be the reason.
    WriteFile(directory / "Ragdoll" / (std::string(BODIES[0].section) + ".tk"), "3\n0 0 0\n1 nan 0\n0 1 inf\n");
    LoadRagdollDefinition();
    EXPECT_TRUE(Contains(ReadLog(), std::string("point file ragdoll\\") + BODIES[0].section +
                                        ".tk holds a value that is not a finite number"));
    EXPECT_EQ(FindRagdollShape("RagdollForearmPlusX"), nullptr);
    EXPECT_NE(FindRagdollShape("RagdollForearmMinusX"), nullptr);
}

TEST_F(RagdollDescriptionTest, AHingeTurnsTheSecondBodyIntoItsLimits)
{
    UnloadRagdollDefinition();
    // The boxes reach 0.25 from their centres at z = 0.3 and -0.3, which leaves a gap of 0.1. They
    // start at angle 0, outside the limits 0.5 to 1.0, so the joint itself has to turn them.
    WriteFile(directory / "Ragdoll" / "Ragdoll.ini",
              "[General]\nNumberOfObjects=3\n"
              "Object1Type=RigidBody\nObject1Name=DisplayRagdollPelvis\n"
              "Object2Type=RigidBody\nObject2Name=DisplayRagdollArm\n"
              "Object3Type=ConstraintHinge\nObject3Name=Elbow\n"
              "[DisplayRagdollPelvis]\nPositionZ=0.3\n"
              "[DisplayRagdollArm]\nPositionZ=-0.3\n"
              "[Elbow]\nRigidBodyA=RagdollArm\nHasSecondBody=1\nRigidBodyB=RagdollPelvis\nWorldAxisX=1\n"
              "IsLimited=1\nMinLimitAngle=0.5\nMaxLimitAngle=1.0\n");
    WriteFile(directory / "Ragdoll" / "DisplayRagdollPelvis.tk", BoxPoints({0.1f, 0.1f, 0.25f}));
    WriteFile(directory / "Ragdoll" / "DisplayRagdollArm.tk", BoxPoints({0.1f, 0.1f, 0.25f}));
    LoadRagdollDefinition();
    Ragdoll ragdoll;
    ragdoll.Build(RAGDOLL_CONVEX_SHAPES, 1, "");
    ASSERT_EQ(ragdoll.GetConstraints().size(), 1u);
    phys::World* world = HavokEngine::Instance()->GetWorld();
    world->SetGravity(phys::Vector4());
    for (const Ragdoll::Part& part : ragdoll.GetParts())
        world->AddBody(part.body);
    world->AddConstraint(ragdoll.GetConstraints()[0]);
    StepSeconds(2.0f);

    // The limits hold the turn of the description's second body (the pelvis) relative to the first.
    Quaternion relative = FromKit(ragdoll.FindBody("RagdollArm")->GetRotation()).Inverse() *
                          FromKit(ragdoll.FindBody("RagdollPelvis")->GetRotation());
    // For a turn t about X alone, x is sin(t / 2) and w is cos(t / 2), so twice the arctangent
    // gives t with its sign: x = 0.247 and w = 0.969 give 0.5.
    float angle = 2.0f * std::atan2(relative.x, relative.w);
    EXPECT_GT(angle, 0.45f);
    EXPECT_LT(angle, 1.05f);
    // The joint has the pelvis, the description's RigidBodyB, as its first body, so it measures
    // the opposite turn: 0.5 here is -0.5 there.
    EXPECT_NEAR(static_cast<phys::HingeConstraint*>(ragdoll.GetConstraints()[0])->GetAngle(), -angle, 0.01f);
    // The bodies leave the world while the local ragdoll that holds them is still alive.
    for (const Ragdoll::Part& part : ragdoll.GetParts())
        world->RemoveBody(part.body);
}
