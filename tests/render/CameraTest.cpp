/*
 * Checks cameras that own their rasters: which format a frame depth gives, how a failed creation
 * behaves, how the view window follows the raster's shape, and what a clear leaves in the pixels.
 * Failures are reported by return value and by a line in the log, and the tests look at both. The
 * last test uses the fixture's primary camera, while the others create their own.
 */
#include "platform/gfx/Camera.h"
#include "engine/Color.h"
#include "platform/gfx/Raster.h"
#include "render/Camera.h"
#include "render/PrimaryCamera.h"
#include "tests/render/RenderTestSupport.h"

namespace
{

TEST_F(RenderTest, FrameDepthChoosesTheRasterFormat)
{
    struct Case {
        int frameDepth;
        gfx::RasterFormat format;
        int depth;
        bool error;
    };
    // A depth of 24 is stored in 32 bits. An unknown depth such as 8 is logged as wrong, but the
    // camera is still created, with the default format and the depth as given.
    const Case cases[] = {
        {0, gfx::RasterFormat::Default, 0, false},  {16, gfx::RasterFormat::Rgb565, 16, false},
        {24, gfx::RasterFormat::Rgb888, 32, false}, {32, gfx::RasterFormat::Rgba8888, 32, false},
        {8, gfx::RasterFormat::Default, 8, true},
    };
    for (const Case& test : cases) {
        Camera other;
        ASSERT_TRUE(other.Create(16, 8, false, true, test.frameDepth, 0));
        EXPECT_EQ(other.GetFrameRaster()->GetFormat(), test.format) << test.frameDepth;
        EXPECT_EQ(other.GetFrameRaster()->GetDepth(), test.depth) << test.frameDepth;
        EXPECT_EQ(other.GetFrameRaster()->GetType(), gfx::RasterType::CameraTexture);
        EXPECT_FALSE(other.HasDepthRaster());
        // The message contains the depth, so a line logged for one case can't pass for another's.
        EXPECT_EQ(Contains("***ERROR: Camera::Create wrong frameDepth: " + std::to_string(test.frameDepth) + "\n"),
                  test.error);
    }
}

TEST_F(RenderTest, AFailedCameraLogsAndEveryOperationFailsSoftly)
{
    Camera broken;
    // A width of zero makes the frame raster fail, which leaves a camera without rasters for the
    // calls below.
    EXPECT_FALSE(broken.Create(0, 10, true, false, 32, 0));
    EXPECT_TRUE(Contains("***ERROR: Camera::Create: Error, can't create the frame-raster!\n"));
    EXPECT_EQ(broken.GetFrameRaster(), nullptr);
    EXPECT_FALSE(broken.Clear(COLOR_BLACK, 3));
    EXPECT_FALSE(broken.BeginUpdate());
    EXPECT_FALSE(broken.EndUpdate());
    EXPECT_EQ(broken.GetWidth(), 0.0f);
    // These two return nothing to check; the test is that they get through without a raster.
    broken.SetViewWindow(0.8f, 0.8f);
    broken.SetRasterSize(10, 10);
    EXPECT_TRUE(broken.Destroy());

    // The window's camera reports success whatever happened: the log has the failure.
    PrimaryCamera primary;
    EXPECT_TRUE(primary.Create(-1, 10, nullptr));
    // Create returned true, so this is the call that shows there is nothing to present.
    EXPECT_FALSE(primary.ShowRaster());
}

TEST_F(RenderTest, ViewWindowFollowsTheRasterAspect)
{
    Camera wide;
    ASSERT_TRUE(wide.Create(800, 600, true, false, 0, 0));
    wide.SetViewWindow(0.8f, 0.8f);
    EXPECT_FLOAT_EQ(wide.GetRwCamera()->GetViewWindowX(), 0.8f);
    // The width keeps its 0.8 and the height is scaled by the raster's shape: 0.8 * 600 / 800 =
    // 0.6.
    EXPECT_FLOAT_EQ(wide.GetRwCamera()->GetViewWindowY(), 0.6f);

    wide.SetRasterSize(400, 400);
    EXPECT_EQ(wide.GetWidth(), 400.0f);
    EXPECT_EQ(wide.GetDepthRaster()->GetHeight(), 400);
    // Resizing works the window out again from the values set before: a square raster brings the
    // height back to 0.8. The depth raster is resized along with the frame.
    EXPECT_FLOAT_EQ(wide.GetRwCamera()->GetViewWindowY(), 0.8f);

    wide.SetClipPlanes(0.5f, 50.0f);
    EXPECT_FLOAT_EQ(wide.GetRwCamera()->GetNearClip(), 0.5f);
    EXPECT_FLOAT_EQ(wide.GetRwCamera()->GetFarClip(), 50.0f);
}

TEST_F(RenderTest, ClearFillsThePrimaryCamera)
{
    EXPECT_TRUE(camera->Clear(Color(1.0f, 0.5f, 0.0f, 1.0f), 3));
    // Half of 255 is 127.5, expected here as 127.
    EXPECT_TRUE(Near(Probe(5, 60), {255, 127, 0, 255}));
    // Channels outside 0 to 1 are held at the ends.
    EXPECT_TRUE(camera->Clear(Color(2.0f, -1.0f, 0.0f, 1.0f), 1));
    EXPECT_TRUE(Near(Probe(5, 60), {255, 0, 0, 255}));
}

} // namespace
