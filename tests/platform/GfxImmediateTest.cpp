/*
 * Draws rectangles, triangles and lines through the fixture's helpers and the 2D and 3D immediate
 * calls, then reads pixels back to check where they landed. The fixture's camera, frame and log
 * are shared by the helpers and the direct calls. Immediate drawing has to sit between BeginUpdate
 * and EndUpdate, and 3D drawing also needs Transform first and End after it.
 */
#include "tests/platform/GfxTestSupport.h"

namespace gfxtest
{
namespace
{

using gfx::Rgba;

TEST_F(GfxTest, ClearFillsTheFrameWithTheColour)
{
    ClearTo({30, 60, 90, 255});
    EXPECT_TRUE(Near(Probe(0, 0), {30, 60, 90, 255}));
    EXPECT_TRUE(Near(Probe(63, 63), {30, 60, 90, 255}));
}

TEST_F(GfxTest, DepthOnlyClearKeepsTheImage)
{
    ClearTo({200, 10, 10, 255});
    // Black is passed on purpose: if this clear touched the image too, the probe would read black
    // instead of the first clear's red.
    ASSERT_TRUE(camera.Clear({0, 0, 0, 255}, gfx::CLEAR_DEPTH));
    EXPECT_TRUE(Near(Probe(5, 5), {200, 10, 10, 255}));
}

TEST_F(GfxTest, ScreenRectangleCoversExactlyItsPixels)
{
    DrawRect(10, 12, 20, 8, {255, 255, 255, 255});
    std::unique_ptr<gfx::Image> image(frameBuffer->ReadImage());
    ASSERT_NE(image, nullptr);
    int covered = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Both ranges are half open: columns 10 to 29 and rows 12 to 19, which gives the 160
            // pixels counted below.
            bool inside = x >= 10 && x < 30 && y >= 12 && y < 20;
            EXPECT_EQ(image->GetPixel(x, y).r, inside ? 255 : 0) << x << ", " << y;
            covered += image->GetPixel(x, y).r == 255;
        }
    }
    EXPECT_EQ(covered, 20 * 8);
}

TEST_F(GfxTest, WorldTriangleLandsWhereTheViewMatrixSays)
{
    // A triangle 4 units ahead and 1 unit along the camera's right vector.
    gfx::Vector centre = {1.0f, 0.0f, 4.0f};
    gfx::Vector screen = camera.GetViewMatrix().TransformPoint(centre);
    float fx = screen.x / screen.z;
    float fy = screen.y / screen.z;
    // One unit sideways at distance 4 is an eighth of the picture's width, so fx is about 0.375:
    // column 24 of 64, with its mirror image at column 39.
    EXPECT_LT(fx, 0.5f); // right is on the screen's left
    EXPECT_NEAR(fy, 0.5f, 1e-5f);
    gfx::Vertex3D corners[3];
    corners[0].position = {0.5f, 0.5f, 4.0f};
    corners[1].position = {1.5f, 0.5f, 4.0f};
    corners[2].position = {1.0f, -0.5f, 4.0f};
    for (gfx::Vertex3D& corner : corners) {
        corner.colour = gfx::PackArgb({0, 255, 0, 255});
    }
    ASSERT_TRUE(camera.BeginUpdate());
    ASSERT_TRUE(gfx::Im3D::Transform(corners, 3, nullptr, 1));
    EXPECT_TRUE(gfx::Im3D::RenderPrimitive(gfx::Primitive::TriangleList));
    EXPECT_TRUE(gfx::Im3D::End());
    EXPECT_TRUE(camera.EndUpdate());
    EXPECT_TRUE(Near(Probe(int(fx * SIZE), int(fy * SIZE)), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Probe(SIZE - 1 - int(fx * SIZE), int(fy * SIZE)), {0, 0, 0, 255}));
}

TEST_F(GfxTest, ImmediateMatrixPlacesTheVertices)
{
    gfx::Matrix up = gfx::Matrix::Translation({0.0f, 1.0f, 0.0f});
    gfx::Vertex3D corners[3];
    corners[0].position = {-0.5f, 0.5f, 4.0f};
    corners[1].position = {0.5f, 0.5f, 4.0f};
    corners[2].position = {0.0f, -0.5f, 4.0f};
    for (gfx::Vertex3D& corner : corners) {
        corner.colour = gfx::PackArgb({255, 0, 0, 255});
    }
    ASSERT_TRUE(camera.BeginUpdate());
    ASSERT_TRUE(gfx::Im3D::Transform(corners, 3, &up, 1));
    EXPECT_TRUE(gfx::Im3D::RenderPrimitive(gfx::Primitive::TriangleList));
    gfx::Im3D::End();
    camera.EndUpdate();
    // Up one unit at distance 4 with view window 1: an eighth of the height above the centre.
    EXPECT_TRUE(Near(Probe(32, 24), {255, 0, 0, 255}));
    // The moved triangle spans rows 20 to 28. Row 40 would be lit if the matrix moved it down, and
    // row 24 would stay black if the matrix were ignored.
    EXPECT_TRUE(Near(Probe(32, 40), {0, 0, 0, 255}));
}

TEST_F(GfxTest, LineListDrawsLines)
{
    // The half in 40.5 puts the line through the middle of pixel row 40, not on the border between
    // two rows.
    gfx::Vertex2D ends[2] = {{4.0f, 40.5f, 0.0f, 1.0f, gfx::PackArgb({255, 255, 0, 255}), 0, 0},
                             {60.0f, 40.5f, 0.0f, 1.0f, gfx::PackArgb({255, 255, 0, 255}), 0, 0}};
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_TRUE(gfx::Im2D::RenderPrimitive(gfx::Primitive::LineList, ends, 2));
    camera.EndUpdate();
    EXPECT_TRUE(Near(Probe(30, 40), {255, 255, 0, 255}));
}

TEST_F(GfxTest, BadImmediateDrawsFailWithALogLine)
{
    gfx::Vertex2D corner;
    // One vertex is passed with these, so only index 0 is in range.
    const uint16_t beyond[3] = {0, 1, 7};
    EXPECT_FALSE(gfx::Im2D::RenderPrimitive(gfx::Primitive::TriangleList, &corner, 1));
    EXPECT_TRUE(log.Contains("outside a camera update"));
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_FALSE(gfx::Im2D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, &corner, 1, beyond, 3));
    // No Transform came before this in the update, so there are no vertices to draw.
    EXPECT_FALSE(gfx::Im3D::RenderPrimitive(gfx::Primitive::TriangleList));
    camera.EndUpdate();
    EXPECT_TRUE(log.Contains("indices beyond them"));
    EXPECT_TRUE(log.Contains("nothing transformed"));
}

} // namespace
} // namespace gfxtest
