#pragma once

#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Immediate.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gfxtest
{

// Collects the kit's log lines for the test that runs.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;
    size_t Count() const;
};

// A folder of its own under the test temp directory, with a trailing slash.
std::string TempFolder(const std::string& name);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// True when every channel is within the tolerance.
bool IsNear(const gfx::Rgba& actual, const gfx::Rgba& expected, int tolerance = 3);
// The same, with the colours in the failure's message: for checks, not for searching a picture.
::testing::AssertionResult Near(const gfx::Rgba& actual, const gfx::Rgba& expected, int tolerance = 3);

// A started engine on its hidden window, opened once for the suite, with a 64 x 64 camera at the origin looking
// along +z: view window (1, 1), near 0.1, far 100, cleared black.
class GfxTest : public ::testing::Test
{
protected:
    static constexpr int SIZE = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Reads the frame buffer back (row 0 at the top) and returns one pixel.
    gfx::Rgba Probe(int x, int y);
    // Reads the frame buffer back: its pixels row by row from the top.
    std::vector<gfx::Rgba> Picture();
    void ClearTo(const gfx::Rgba& colour);
    // Draws an untextured screen rectangle in one colour, inside its own camera update.
    void DrawRect(float x, float y, float width, float height, const gfx::Rgba& colour);
    // Draws a world-space quad facing the camera at depth z, covering x and y in [-size, size].
    void DrawQuad(float z, float size, const gfx::Rgba& colour, float u0 = 0.0f, float v0 = 0.0f);

    LogCapture log;
    gfx::Raster* frameBuffer = nullptr;
    gfx::Raster* zBuffer = nullptr;
    gfx::Frame frame;
    gfx::Camera camera;
};

} // namespace gfxtest
