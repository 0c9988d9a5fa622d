/*
 * Starts and stops the renderer around each test and gives tests the means to draw a frame and
 * read pixels back. The first fixture opens only the log and a window, so a test can start the
 * renderer itself. The second builds on it: it installs the fake modes, starts the renderer and
 * makes the primary camera current. A test then calls BeginFrame, draws, calls EndFrame and probes
 * the frame raster.
 */
#include "tests/render/RenderTestSupport.h"

#include "engine/Color.h"
#include "engine/Debug.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Raster.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "tests/LogOccurrences.h"

#include <memory>

namespace
{

const char* const WINDOW_CLASS = "Render Test Window";

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

const std::vector<gfx::VideoMode> TEST_MODES = {{64, 64, 32, 0, 60, 3}, {800, 600, 32, 1, 60, 3}};

} // namespace

void RenderWindowTest::SetUp()
{
    LogTest::SetUp();
    // Tests of other fixtures load textures from folders, which leave their folder as the kit's search path:
    // pictures here are found in the test's own directory.
    gfx::Image::SetSearchPath("");
    RegisterWindowClass({WINDOW_CLASS, 0, Procedure, StockBrush::Black});
    window = CreateWindowEx(0, WINDOW_CLASS, "render test", WS_POPUP, 0, 0, 64, 64, nullptr);
    ASSERT_NE(window, nullptr);
}

void RenderWindowTest::TearDown()
{
    // The renderer stops first, while its window and the log still exist. Faults, fake modes and
    // the full screen flag are shared by the whole process, so they are reset for the next test.
    RenderWare::Instance()->Exit();
    gfx::Engine::ClearFaults();
    gfx::VideoModes::SetFakeList(nullptr);
    RenderWare::Instance()->fullScreen = false;
    // Textures leave their folder as the kit's search path.
    gfx::Image::SetSearchPath("");
    DestroyWindow(window);
    LogTest::TearDown();
}

size_t RenderWindowTest::Occurrences(const std::string& text) const
{
    Debug::Instance()->FlushRepeats();
    return LogOccurrences(ReadLog(), text);
}

void RenderTest::SetUp()
{
    RenderWindowTest::SetUp();
    // The list is passed by address and has to be in place before Initialise. TEST_MODES lives as
    // long as the program, so the pointer stays valid.
    gfx::VideoModes::SetFakeList(&TEST_MODES);
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->wantedWidth = SIZE;
    renderWare->wantedHeight = SIZE;
    ASSERT_TRUE(renderWare->Initialise(window));
    camera = renderWare->GetPrimaryCamera();
    ASSERT_NE(camera, nullptr);
    renderWare->SetCamera(camera);
}

void RenderTest::TearDown()
{
    RenderWare::Instance()->SetCamera(nullptr);
    RenderWindowTest::TearDown();
}

void RenderTest::BeginFrame(const gfx::Rgba& clear)
{
    // Byte channels become fractions: 255 gives 1.0 and 51 gives 0.2.
    ASSERT_TRUE(camera->Clear(Color(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f), 3));
    ASSERT_TRUE(camera->BeginUpdate());
}

void RenderTest::EndFrame()
{
    EXPECT_TRUE(camera->EndUpdate());
}

gfx::Rgba RenderTest::Probe(int x, int y)
{
    // Each call reads the whole raster into an image of its own. A failed read gives a zeroed
    // colour, which also has zero alpha.
    std::unique_ptr<gfx::Image> image(camera->GetFrameRaster()->ReadImage());
    return image ? image->GetPixel(x, y) : gfx::Rgba{};
}

void WriteImage(const char* name, int width, int height, const gfx::Rgba& colour)
{
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(width, height, 32));
    ASSERT_NE(image, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->SetPixel(x, y, colour);
        }
    }
    ASSERT_TRUE(image->Write(name)) << name;
}
