/*
 * Checks the line models of cylinder, sphere and cone. BuildLines gives each shape as points and
 * 16-bit index pairs, which the tests measure directly; Render draws the same lines, and its
 * vertex count and pixels are compared with them. The division counts of a shape decide how many
 * points there are, up to the number that 16-bit indices can address. The text written by
 * Serialize is checked as well.
 */
#include "render/WireframeCone.h"
#include "render/WireframeCylinder.h"
#include "render/WireframeSphere.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "engine/MathConstants.h"
#include "platform/gfx/RenderState.h"
#include "tests/render/DrawCountTest.h"

#include <cmath>

namespace
{

class WireframeShapeTest : public DrawCountTest
{
protected:
    int Draw(WireframeShape& shape)
    {
        return DrawFrame([&] { shape.Render(); }).vertices;
    }

    std::string Written(WireframeShape& shape)
    {
        // The inner block destroys the writer while the file is still open; only then is the file
        // closed and read back.
        File* file = FileSystem::Instance()->OpenWriteText("shape.txt");
        {
            AsciiSerializer writer(file, true);
            shape.Serialize(&writer, "shape");
        }
        FileSystem::Instance()->Close(file);
        return ReadFile("shape.txt");
    }
};

TEST_F(WireframeShapeTest, LineCountsFollowTheDivisions)
{
    WireframeCylinder cylinder;
    cylinder.longitudeCount = 4;
    WireframeSphere sphere;
    WireframeCone cone;
    WireframeCylinder noLongitude;
    noLongitude.longitudeCount = 0;
    WireframeSphere oneLatitude;
    oneLatitude.longitudeCount = 3;
    oneLatitude.latitudeCount = 1;
    struct Case {
        WireframeShape* shape;
        size_t vertices;
        size_t indices;
    };
    // The cylinder has two points and three lines for each division: 4 give 8 points and 4 * 3 * 2
    // = 24 indices. A count of 0 is treated as 1, which gives 2 and 6. The sphere with 3 by 1
    // divisions has two points on each of its 3 longitudes, so 6 points, and four indices for each
    // point.
    const Case cases[] = {
        {&cylinder, 8, 24}, {&sphere, 800, 3200}, {&cone, 80, 240}, {&noLongitude, 2, 6}, {&oneLatitude, 6, 24},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> points;
        std::vector<uint16_t> indices;
        c.shape->BuildLines(points, indices);
        EXPECT_EQ(points.size(), c.vertices) << c.shape->GetClassName();
        EXPECT_EQ(indices.size(), c.indices) << c.shape->GetClassName();
        for (uint16_t index : indices) {
            ASSERT_LT(index, points.size());
        }
        EXPECT_EQ(Draw(*c.shape), int(c.vertices));
    }
}

TEST_F(WireframeShapeTest, PointsLieOnTheShape)
{
    // A side at right angles to the axis has no rim in the plane z = length: its radius falls back to 1,
    // also at the float value of pi / 2, whose cosine is not quite 0.
    struct ConeCase {
        // The rim radius is length * tan(angle): 2 * tan(0.785398) = 2. In the fallback it is 1
        // whatever the length, as the case with length 3 shows.
        float length;
        float angle;
        float rim;
    };
    const ConeCase cones[] = {
        {2.0f, 0.785398f, 2.0f}, {1.0f, 1.5f, std::tan(1.5f)}, {1.0f, 1.5707963f, 1.0f}, {3.0f, -1.5707963f, 1.0f}};
    // Both vectors are used again for every shape, so BuildLines has to replace their contents and
    // not append.
    std::vector<Vector3> points;
    std::vector<uint16_t> indices;
    for (const ConeCase& c : cones) {
        WireframeCone cone(c.length, c.angle, COLOR_WHITE);
        cone.BuildLines(points, indices);
        // The points come in pairs, the apex at the origin first and then its point on the rim.
        for (size_t i = 0; i < points.size(); i += 2) {
            EXPECT_EQ(points[i].Length(), 0.0f) << "apex";
            EXPECT_NEAR(std::hypot(points[i + 1].x, points[i + 1].y), c.rim, 1e-4f * c.rim) << "rim " << c.angle;
            EXPECT_EQ(points[i + 1].z, c.length);
        }
    }

    WireframeSphere sphere(3.0f, COLOR_WHITE);
    sphere.BuildLines(points, indices);
    EXPECT_FLOAT_EQ(points[0].x, 3.0f) << "the poles lie on the x axis";
    // 20 points run from pole to pole, so number 19 is the pole opposite to number 0.
    EXPECT_NEAR(points[19].x, -3.0f, 1e-5f);
    EXPECT_NEAR(points[19].y, 0.0f, 1e-5f);
    for (const Vector3& point : points) {
        EXPECT_NEAR(point.Length(), 3.0f, 1e-5f);
    }
}

TEST_F(WireframeShapeTest, DrawsItsLinesAtItsPose)
{
    // A cylinder lying across the view 5 units ahead: its side lines run left to right.
    WireframeCylinder cylinder(1.0f, 4.0f, Color(1.0f, 1.0f, 0.0f, 1.0f));
    cylinder.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // A quarter turn about y brings the axis of the cylinder from z to x.
    cylinder.SetRotation(Quaternion(HALF_PI, Vector3(0.0f, 1.0f, 0.0f)));
    gfx::StateValue shade = gfx::GetRenderState(gfx::RenderState::ShadeMode);
    EXPECT_EQ(Draw(cylinder), 80);
    // Render may change the shade mode for its lines but has to put the old value back.
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ShadeMode), shade);
    int lit = 0;
    for (int y = 0; y < SIZE; ++y) {
        lit += Near(Probe(SIZE / 2 + 10, y), {255, 255, 0, 255}) ? 1 : 0;
    }
    EXPECT_GE(lit, 2) << "side lines cross the column between the rings";
    EXPECT_TRUE(Near(Probe(SIZE / 2 + 24, SIZE / 2), {0, 0, 0, 255})) << "beyond the rings";
}

TEST_F(WireframeShapeTest, MoreVerticesThanIndicesAddressAreNotDrawn)
{
    WireframeSphere sphere;
    sphere.longitudeCount = 1000;
    sphere.latitudeCount = 100;
    // These counts ask for far more than 65536 points, and then nothing at all is drawn instead of
    // a part of the shape.
    EXPECT_EQ(Draw(sphere), 0);
    WireframeCylinder cylinder;
    // 2 * 32768 = 65536 points is exactly the limit, as the highest index is then 65535.
    cylinder.longitudeCount = 32768;
    EXPECT_EQ(Draw(cylinder), 65536);
}

TEST_F(WireframeShapeTest, TheConeIsListedUnderTheCylindersName)
{
    WireframeCone cone;
    std::string text = Written(cone);
    // rfind with position 0 looks only at the start of the text, so this asks whether the text
    // begins with the header.
    EXPECT_EQ(text.rfind("[Wire Frame Cylinder] \"shape\"", 0), 0u) << text;
    EXPECT_NE(text.find("\"angle\" 1.570796"), std::string::npos);
    WireframeSphere sphere;
    EXPECT_EQ(Written(sphere).rfind("[Wire Frame Sphere] \"shape\"", 0), 0u);
}

} // namespace
