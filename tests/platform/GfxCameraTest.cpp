#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Device.h"
#include "platform/os/PresentHook.h"
#include "platform/os/Window.h"

#include <malloc.h>

namespace gfxtest
{
namespace
{

using gfx::FrustumTest;
using gfx::Vector;

TEST_F(GfxTest, SpheresAreTestedAgainstTheFrustum)
{
    struct {
        Vector centre;
        float radius;
        FrustumTest expected;
    } cases[] = {
        {{0.0f, 0.0f, 10.0f}, 1.0f, FrustumTest::Inside},   {{0.0f, 0.0f, -10.0f}, 1.0f, FrustumTest::Outside},
        {{0.0f, 0.0f, 0.1f}, 0.5f, FrustumTest::Boundary},  {{0.0f, 0.0f, 150.0f}, 10.0f, FrustumTest::Outside},
        {{12.0f, 0.0f, 10.0f}, 1.0f, FrustumTest::Outside}, {{10.0f, 0.0f, 10.0f}, 1.0f, FrustumTest::Boundary},
        {{0.0f, -9.0f, 10.0f}, 0.5f, FrustumTest::Inside},  {{0.0f, 0.0f, 99.0f}, 2.0f, FrustumTest::Boundary},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(camera.TestSphere(c.centre, c.radius), c.expected)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
    }
    // Turned half round, the camera sees what was behind it.
    frame.Rotate({0.0f, 1.0f, 0.0f}, 180.0f, gfx::Combine::Replace);
    EXPECT_EQ(camera.TestSphere({0.0f, 0.0f, -10.0f}, 1.0f), FrustumTest::Inside);
}

TEST_F(GfxTest, ViewMatrixGivesScreenFractionsFromTheTopLeft)
{
    camera.SetViewWindow(0.8f, 0.6f);
    frame.Translate({0.0f, 0.0f, -2.0f}, gfx::Combine::Replace);
    struct {
        Vector point;
        float fx, fy;
    } cases[] = {
        {{0.0f, 0.0f, 8.0f}, 0.5f, 0.5f},
        {{8.0f, 0.0f, 8.0f}, 0.0f, 0.5f}, // along right: the left edge
        {{0.0f, 6.0f, 8.0f}, 0.5f, 0.0f}, // along up: the top edge
        {{-4.0f, -3.0f, 8.0f}, 0.75f, 0.75f},
    };
    gfx::Matrix view = camera.GetViewMatrix();
    for (const auto& c : cases) {
        Vector screen = view.TransformPoint(c.point);
        EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
        EXPECT_NEAR(screen.x / screen.z, c.fx, 1e-5f);
        EXPECT_NEAR(screen.y / screen.z, c.fy, 1e-5f);
    }
}

TEST_F(GfxTest, YawingRightTurnsTheViewRight)
{
    // A marker straight ahead; the camera then turns right (clockwise seen from above, a negative turn
    // about up) and the marker must move to the left of the screen.
    frame.Rotate({0.0f, 1.0f, 0.0f}, -20.0f, gfx::Combine::Replace);
    Vector screen = camera.GetViewMatrix().TransformPoint({0.0f, 0.0f, 10.0f});
    EXPECT_LT(screen.x / screen.z, 0.5f);
    DrawQuad(10.0f, 0.5f, {255, 255, 255, 255});
    int column = int(screen.x / screen.z * SIZE);
    EXPECT_TRUE(Near(Probe(column, 32), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(SIZE - 1 - column, 32), {0, 0, 0, 255}));
}

TEST_F(GfxTest, PixelRaysRunFromTheNearToTheFarPlane)
{
    Vector start, end;
    ASSERT_TRUE(camera.GetPixelRay(32.0f, 32.0f, start, end));
    EXPECT_NEAR(start.z, 0.1f, 1e-5f);
    EXPECT_NEAR(end.z, 100.0f, 1e-3f);
    EXPECT_NEAR(end.x, 0.0f, 1e-4f);
    ASSERT_TRUE(camera.GetPixelRay(0.0f, 0.0f, start, end));
    // The top-left pixel looks along right and up.
    EXPECT_NEAR(end.x, 100.0f, 1e-3f);
    EXPECT_NEAR(end.y, 100.0f, 1e-3f);
}

TEST_F(GfxTest, ABadClipRangeStillDraws)
{
    camera.SetNearClip(0.0f);
    camera.SetFarClip(-5.0f);
    EXPECT_EQ(camera.GetNearClip(), 0.0f);
    EXPECT_GT(camera.GetDrawFarClip(), camera.GetDrawNearClip());
    DrawQuad(0.0015f, 1.0f, {255, 0, 0, 255});
    EXPECT_TRUE(Near(Probe(32, 32), {255, 0, 0, 255}));
}

TEST_F(GfxTest, DrawingGoesOnlyToTheCameraInUpdate)
{
    ASSERT_TRUE(camera.BeginUpdate());
    EXPECT_EQ(gfx::Camera::GetCurrent(), &camera);
    EXPECT_TRUE(camera.EndUpdate());
    EXPECT_FALSE(camera.EndUpdate());
    gfx::Camera orphan;
    EXPECT_FALSE(orphan.BeginUpdate());
    EXPECT_FALSE(orphan.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE));
    EXPECT_TRUE(log.Contains("no frame-buffer raster"));
}

// Shown unpaced, as headless frames are, each frame waits for the one before it: the driver queues every frame it
// has not drawn yet and keeps the memory of its deepest queue for good.
TEST_F(GfxTest, FramesShownUnpacedKeepTheHeapSteady)
{
    constexpr int WIDTH = 1024;
    constexpr int HEIGHT = 768;
    constexpr int LAYERS = 4;
    std::unique_ptr<gfx::Raster> large(gfx::Raster::Create(WIDTH, HEIGHT, 32, gfx::RasterType::Camera));
    ASSERT_NE(large, nullptr);
    camera.SetFrameBuffer(large.get());
    camera.SetZBuffer(nullptr);
    gfx::SetRenderState(gfx::RenderState::VertexAlpha, 1);
    auto showFrames = [this](int count) {
        for (int shown = 0; shown < count; shown++) {
            for (int layer = 0; layer < LAYERS; layer++)
                DrawRect(0.0f, 0.0f, float(WIDTH), float(HEIGHT), {uint8_t(layer * 20), 0, 0, 128});
            EXPECT_TRUE(camera.ShowRaster(nullptr, 0));
        }
    };
    auto heapInUse = [] {
        struct mallinfo2 heap = mallinfo2();
        return double(heap.uordblks + heap.hblkhd);
    };
    showFrames(10);
    double before = heapInUse();
    showFrames(100);
    EXPECT_LT(heapInUse() - before, 2.0 * 1024 * 1024);
    gfx::SetRenderState(gfx::RenderState::VertexAlpha, 0);
    camera.SetFrameBuffer(frameBuffer);
    camera.SetZBuffer(zBuffer);
}

TEST(GfxWindowTest, TheEngineOpensOnAWindowAndPresentsIntoIt)
{
    RegisterWindowClass(WindowClass{"Gfx Window", 0, DefWindowProc, StockBrush::Black});
    HWND window = CreateWindowEx(0, "Gfx Window", "gfx", WS_POPUP, 0, 0, 96, 64, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(gfx::Engine::Initialise(0));
    ASSERT_TRUE(gfx::Engine::Open(window));
    ASSERT_TRUE(gfx::Engine::Start());
    {
        std::unique_ptr<gfx::Raster> raster(gfx::Raster::Create(64, 48, 32, gfx::RasterType::Camera));
        gfx::Camera camera;
        camera.SetFrameBuffer(raster.get());
        EXPECT_TRUE(camera.Clear({255, 0, 0, 255}, gfx::CLEAR_IMAGE));
        EXPECT_TRUE(camera.ShowRaster(window, 0));
    }
    gfx::Engine::Stop();
    gfx::Engine::Close();
    gfx::Engine::Terminate();
    DestroyWindow(window);
}

// A frame of an odd size shows upright in the window, as large as it fits, centred between black bars: its
// top-left quarter red over blue, read back as it is presented. Frames that filled the window went before it.
TEST(GfxWindowTest, TheFrameShowsUprightScaledAndCentredInTheWindow)
{
    constexpr int WIDTH = 96;
    constexpr int HEIGHT = 64;
    RegisterWindowClass(WindowClass{"Gfx Window", 0, DefWindowProc, StockBrush::Black});
    HWND window = CreateWindowEx(0, "Gfx Window", "gfx", WS_POPUP, 0, 0, WIDTH, HEIGHT, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(gfx::Engine::Initialise(0));
    ASSERT_TRUE(gfx::Engine::Open(window));
    ASSERT_TRUE(gfx::Engine::Start());
    std::vector<uint8_t> shown;
    {
        std::unique_ptr<gfx::Raster> filling(gfx::Raster::Create(WIDTH, HEIGHT, 32, gfx::RasterType::Camera));
        gfx::Camera camera;
        camera.SetFrameBuffer(filling.get());
        EXPECT_TRUE(camera.Clear({0, 255, 0, 255}, gfx::CLEAR_IMAGE));
        EXPECT_TRUE(camera.ShowRaster(window, 0));
        EXPECT_TRUE(camera.ShowRaster(window, 0));
    }
    SetPresentHook([&shown](HWND) { shown = gfx::Device::ReadDrawable(WIDTH, HEIGHT); });
    {
        std::unique_ptr<gfx::Raster> raster(gfx::Raster::Create(37, 23, 32, gfx::RasterType::Camera));
        std::unique_ptr<gfx::Raster> corner(gfx::Raster::CreateSub(raster.get(), {0, 0, 18, 11}));
        gfx::Camera camera;
        camera.SetFrameBuffer(raster.get());
        EXPECT_TRUE(camera.Clear({0, 0, 255, 255}, gfx::CLEAR_IMAGE));
        camera.SetFrameBuffer(corner.get());
        EXPECT_TRUE(camera.Clear({255, 0, 0, 255}, gfx::CLEAR_IMAGE));
        camera.SetFrameBuffer(raster.get());
        EXPECT_TRUE(camera.ShowRaster(window, 0));
    }
    SetPresentHook({});
    ASSERT_EQ(shown.size(), size_t(WIDTH * HEIGHT * 4));
    // From the window's top-left; the window's rows lie bottom first.
    auto pixel = [&shown](int x, int y) {
        const uint8_t* p = &shown[((HEIGHT - 1 - y) * WIDTH + x) * 4];
        return gfx::Rgba{p[0], p[1], p[2], 255};
    };
    // 2.59 window pixels a frame pixel: 59 rows from row 2, the red corner to x 46 and row 30.
    const gfx::Rgba black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    struct {
        int x, y;
        gfx::Rgba colour;
    } probes[] = {{10, 0, black}, {10, 3, red},   {44, 8, red},   {49, 8, blue},   {94, 8, blue},
                  {10, 28, red},  {10, 33, blue}, {90, 59, blue}, {48, 62, black}, {1, 63, black}};
    for (const auto& probe : probes)
        EXPECT_TRUE(Near(pixel(probe.x, probe.y), probe.colour)) << probe.x << ", " << probe.y;
    gfx::Engine::Stop();
    gfx::Engine::Close();
    gfx::Engine::Terminate();
    DestroyWindow(window);
}

} // namespace
} // namespace gfxtest
