/*
 * Tests the debug display through its three queues of line vertices, triangle vertices and texts,
 * which the Draw calls fill and Render empties. SetGroup decides whether later Draw calls are
 * accepted, and the settings file switches groups on or off. Because the display is a singleton,
 * queues, groups and the gate outlast a test, so the order of SetGroup and Draw calls matters.
 */
#include "render/DebugDisplay.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/MathConstants.h"
#include "tests/render/DrawCountTest.h"

#include <cmath>
#include <fstream>

namespace
{

// The display lives for the process: each test uses group names of its own and empties the queues.
class DebugDisplayTest : public DrawCountTest
{
protected:
    void TearDown() override
    {
        // Rendering is what empties the queues. It runs before the base class tears down, while
        // the rendering setup still stands.
        display->Render();
        DrawCountTest::TearDown();
    }

    std::string Written()
    {
        // The serializer lives in an inner scope so that it is gone before the file is closed, and
        // the text is read back only after that.
        File* file = FileSystem::Instance()->OpenWriteText("display.txt");
        {
            AsciiSerializer writer(file, true);
            display->Serialize(&writer, "Debug Display");
        }
        FileSystem::Instance()->Close(file);
        return ReadFile("display.txt");
    }

    void Read(const std::string& text)
    {
        std::ofstream("display.txt") << text;
        File* file = FileSystem::Instance()->OpenReadText("display.txt");
        ASSERT_NE(file, nullptr);
        {
            AsciiSerializer reader(file, false);
            display->Serialize(&reader, "Debug Display");
        }
        FileSystem::Instance()->Close(file);
    }

    DebugDisplay* display = DebugDisplay::Instance();
};

TEST_F(DebugDisplayTest, GroupsAreSwitchedThroughTheSettings)
{
    // Asking for an unknown group registers it as switched off, which is why it already appears
    // with 0 in the settings written next. Reading a 1 for the same name turns it on.
    EXPECT_FALSE(display->SetGroup("switch test"));
    EXPECT_NE(Written().find("\"switch test\" 0"), std::string::npos) << Written();
    Read("[Debug Display] \"Debug Display\"\n{\n    \"switch test\" 1\n}\n\n");
    EXPECT_TRUE(display->SetGroup("switch test"));
    EXPECT_NE(Written().find("\"switch test\" 1"), std::string::npos);
}

TEST_F(DebugDisplayTest, TheGateFollowsTheLastKnownGroup)
{
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(1.0f, 0.0f, 0.0f);
    // A null group opens the gate. The new name then returns false but leaves it open, so the
    // first line adds its 2 vertices; only the second request, for a name now known and off,
    // blocks the calls after it.
    EXPECT_TRUE(display->SetGroup(nullptr));
    EXPECT_FALSE(display->SetGroup("gate test"));
    display->DrawLine(a, b, 0xFFFFFFFFu);
    EXPECT_EQ(display->GetLineVertices().size(), 2u) << "a new group leaves the gate open";
    EXPECT_FALSE(display->SetGroup("gate test"));
    display->DrawLine(a, b, 0xFFFFFFFFu);
    display->DrawBox(a, b, 0xFFFFFFFFu);
    display->DrawCircle(a, 1.0f, 0xFFFFFFFFu, Quaternion());
    display->DrawText(a, "closed", 0xFFFFFFFFu);
    EXPECT_EQ(display->GetLineVertices().size(), 2u) << "a known group that is off closes it";
    EXPECT_TRUE(display->GetTriangleVertices().empty());
    EXPECT_TRUE(display->GetTexts().empty());
}

TEST_F(DebugDisplayTest, BoxFacesAreShadedUpFromPointSix)
{
    // Opens the gate, which an earlier test may have left closed; the box would otherwise be
    // dropped.
    display->SetGroup(nullptr);
    display->DrawBox(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 2.0f, 3.0f), 0xFFFF0000u);
    const std::vector<gfx::Vertex3D>& vertices = display->GetTriangleVertices();
    ASSERT_EQ(vertices.size(), 36u);
    // The red of 255 is scaled from 0.6 upwards in steps of one fifteenth: 255 * 0.6 = 153 for the
    // first face, then 17 more for each, up to 238. Each face has 2 triangles, so 6 vertices share
    // a shade and 6 faces make 36.
    const uint32_t reds[6] = {153, 170, 187, 204, 221, 238};
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(vertices[size_t(face * 6 + i)].colour, 0xFF000000u | reds[face] << 16) << face;
        }
    }
    // The first triangle of the min-z face: corners 2, 1, 0.
    EXPECT_EQ(vertices[0].position.x, 1.0f);
    EXPECT_EQ(vertices[0].position.y, 2.0f);
    EXPECT_EQ(vertices[1].position.y, 0.0f);
    EXPECT_EQ(vertices[2].position.x, 0.0f);
    // The last triangle of the max-z face: corners 4, 6, 7.
    EXPECT_EQ(vertices[35].position.x, 0.0f);
    EXPECT_EQ(vertices[35].position.y, 2.0f);
    EXPECT_EQ(vertices[35].position.z, 3.0f);
}

TEST_F(DebugDisplayTest, ADiscIsFortyTrianglesAroundItsCentre)
{
    display->SetGroup(nullptr);
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    // A quarter turn about x lays the local x-z disc into the x-y plane.
    display->DrawCircle(centre, 2.0f, 0x88FF0000u, Quaternion(HALF_PI, Vector3(1.0f, 0.0f, 0.0f)));
    const std::vector<gfx::Vertex3D>& vertices = display->GetTriangleVertices();
    ASSERT_EQ(vertices.size(), 120u);
    for (size_t i = 0; i < vertices.size(); i += 3) {
        // Every triangle starts at the centre and has its other two vertices on the rim, so 40
        // triangles take 120 vertices.
        EXPECT_EQ(vertices[i].position.x, 1.0f);
        EXPECT_EQ(vertices[i].colour, 0x88FF0000u);
        for (size_t k = 1; k < 3; ++k) {
            gfx::Vector rim = vertices[i + k].position;
            EXPECT_NEAR(std::hypot(rim.x - 1.0f, rim.y - 2.0f), 2.0f, 1e-4f);
            EXPECT_NEAR(rim.z, 3.0f, 1e-4f);
        }
    }
}

TEST_F(DebugDisplayTest, RenderEmptiesTheQueuesAndDrawsNothing)
{
    display->SetGroup(nullptr);
    display->DrawLine(Vector3(-1.0f, 0.0f, 5.0f), Vector3(1.0f, 0.0f, 5.0f), 0xFFFFFFFFu);
    display->DrawBox(Vector3(-1.0f, -1.0f, 4.0f), Vector3(1.0f, 1.0f, 6.0f), 0xFFFFFFFFu);
    display->DrawText(Vector3(0.0f, 0.0f, 5.0f), "label", 0x80FF4000u);
    ASSERT_EQ(display->GetTexts().size(), 1u);
    // This reference points into the text queue, so it must not be used once Render has emptied
    // it. The packed value holds alpha, red, green and blue from the top byte down: 0x80 is 128
    // and 0x40 is 64.
    const Color& colour = display->GetTexts()[0].colour;
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
    EXPECT_TRUE(colour.HasAlpha());

    EXPECT_EQ(DrawFrame([&] { display->Render(); }).vertices, 0);
    // The queued box surrounds the middle of the view, so this pixel would not stay black if
    // Render drew it.
    EXPECT_TRUE(Near(Probe(SIZE / 2, SIZE / 2), {0, 0, 0, 255}));
    EXPECT_TRUE(display->GetLineVertices().empty());
    EXPECT_TRUE(display->GetTriangleVertices().empty());
    EXPECT_TRUE(display->GetTexts().empty());
}

} // namespace
