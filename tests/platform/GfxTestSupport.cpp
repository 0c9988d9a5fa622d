/*
 * Holds the shared ground for the graphics tests: log capture, temp folders, tolerant colour
 * checks and a fixture that runs the engine. The device is opened once per suite, while each test
 * starts the engine, creates its own rasters, and gives all that back in TearDown. A test draws
 * through the fixture's camera, then reads the frame buffer back to judge the result. Captured log
 * lines sit in one list for the whole process.
 */
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace gfxtest
{
namespace
{

// The handler gets only the text and no object, so the lines live here. A second LogCapture made
// while one is alive empties the first one's lines.
std::vector<std::string> lines;

void Collect(const char* text)
{
    lines.push_back(text);
}

} // namespace

LogCapture::LogCapture()
{
    // Lines of an earlier test must not satisfy this one. The fixture holds its capture as a
    // member, so lines logged during SetUp are already caught.
    lines.clear();
    gfx::SetLogHandler(Collect);
}

LogCapture::~LogCapture()
{
    gfx::SetLogHandler(nullptr);
}

bool LogCapture::Contains(const std::string& text) const
{
    for (const std::string& line : lines) {
        // Matches any part of a single line, case included; text that spans two lines is not
        // found.
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

size_t LogCapture::Count() const
{
    return lines.size();
}

// Several worktrees run the same tests at once: each process keeps its files in a folder of its own,
// removed when the process ends.
struct ProcessFolder {
    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("gfx-tests-" + std::to_string(getpid()));
    ~ProcessFolder() { std::filesystem::remove_all(path); }
};

std::string TempFolder(const std::string& name)
{
    // Built on the first call and destroyed at normal process exit, which is when the folder goes.
    static ProcessFolder root;
    // Null when no test is running, so call this from a test or its SetUp, not from
    // SetUpTestSuite.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = root.path / (std::string(test->test_suite_name()) + "." + test->name() + "." + name);
    // A second call with the same name in one test wipes what the first call's folder held.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // A file cut to nothing and written again is flushed to the disk as it closes, and the next write waits for
    // that; a new file is not.
    std::filesystem::remove(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal failure leaves only this function; the calling test carries on.
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
    std::fclose(file);
}

bool IsNear(const gfx::Rgba& actual, const gfx::Rgba& expected, int tolerance)
{
    int channels[][2] = {
        {actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}, {actual.a, expected.a}};
    for (auto& channel : channels) {
        // The limit itself passes: with tolerance 3, 131 against 128 is near and 132 is not.
        if (std::abs(channel[0] - channel[1]) > tolerance) {
            return false;
        }
    }
    return true;
}

::testing::AssertionResult Near(const gfx::Rgba& actual, const gfx::Rgba& expected, int tolerance)
{
    if (IsNear(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

// Opening the device makes a window, a context and the driver's threads: a suite does it once. Each test starts
// the engine afresh on it.
void GfxTest::SetUpTestSuite()
{
    ASSERT_TRUE(gfx::Engine::Initialise(32 << 20));
    ASSERT_TRUE(gfx::Engine::Open(nullptr));
}

void GfxTest::TearDownTestSuite()
{
    gfx::Engine::Close();
    gfx::Engine::Terminate();
}

void GfxTest::SetUp()
{
    ASSERT_TRUE(gfx::Engine::Start());
    // TearDown clears the formats, so every test registers them again. PNG gets no writer here: a
    // test that needs a PNG file calls gfx::WritePng itself.
    gfx::ImageFormats::Register("png", gfx::ReadPng, nullptr);
    gfx::ImageFormats::Register("bmp", gfx::ReadBmp, gfx::WriteBmp);
    frameBuffer = gfx::Raster::Create(SIZE, SIZE, 32, gfx::RasterType::Camera);
    zBuffer = gfx::Raster::Create(SIZE, SIZE, 24, gfx::RasterType::ZBuffer);
    // If this fails, the test body is skipped but TearDown still runs; deleting a null raster does
    // nothing.
    ASSERT_NE(frameBuffer, nullptr);
    ASSERT_NE(zBuffer, nullptr);
    camera.SetFrameBuffer(frameBuffer);
    camera.SetZBuffer(zBuffer);
    camera.SetFrame(&frame);
    camera.SetViewWindow(1.0f, 1.0f);
    camera.SetNearClip(0.1f);
    camera.SetFarClip(100.0f);
    ClearTo({0, 0, 0, 255});
}

void GfxTest::TearDown()
{
    // A recorder or a draw-everything switch set by one test would otherwise carry over into the
    // next.
    gfx::DrawRecorder::Set(nullptr);
    gfx::Renderer::SetDrawEverything(false);
    delete frameBuffer;
    delete zBuffer;
    gfx::ImageFormats::Clear();
    gfx::Image::SetSearchPath("");
    gfx::Engine::ClearFaults();
    gfx::Engine::Stop();
}

gfx::Rgba GfxTest::Probe(int x, int y)
{
    std::unique_ptr<gfx::Image> image(frameBuffer->ReadImage());
    return image ? image->GetPixel(x, y) : gfx::Rgba{};
}

std::vector<gfx::Rgba> GfxTest::Picture()
{
    std::unique_ptr<gfx::Image> image(frameBuffer->ReadImage());
    std::vector<gfx::Rgba> pixels;
    // A failed read gives an empty list. Otherwise pixel (x, y) is at y * SIZE + x, so (3, 2) is
    // at 131.
    for (int y = 0; image && y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            pixels.push_back(image->GetPixel(x, y));
        }
    }
    return pixels;
}

void GfxTest::ClearTo(const gfx::Rgba& colour)
{
    ASSERT_TRUE(camera.Clear(colour, gfx::CLEAR_IMAGE | gfx::CLEAR_DEPTH));
}

void GfxTest::DrawRect(float x, float y, float width, float height, const gfx::Rgba& colour)
{
    uint32_t packed = gfx::PackArgb(colour);
    float z = gfx::Im2D::GetNearScreenZ();
    gfx::Vertex2D corners[4] = {{x, y, z, 1.0f, packed, 0.0f, 0.0f},
                                {x + width, y, z, 1.0f, packed, 1.0f, 0.0f},
                                {x + width, y + height, z, 1.0f, packed, 1.0f, 1.0f},
                                {x, y + height, z, 1.0f, packed, 0.0f, 1.0f}};
    // Both triangles run the same way round and share the edge between corners 0 and 2, so culling
    // treats them alike.
    const uint16_t triangles[6] = {3, 2, 0, 2, 1, 0};
    ASSERT_TRUE(camera.BeginUpdate());
    // Not fatal, so that EndUpdate still closes the update when the draw fails.
    EXPECT_TRUE(gfx::Im2D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, corners, 4, triangles, 6));
    EXPECT_TRUE(camera.EndUpdate());
}

void GfxTest::DrawQuad(float z, float size, const gfx::Rgba& colour, float u0, float v0)
{
    uint32_t packed = gfx::PackArgb(colour);
    gfx::Vertex3D corners[4];
    const float xs[4] = {-size, size, size, -size};
    const float ys[4] = {size, size, -size, -size};
    for (int i = 0; i < 4; ++i) {
        corners[i].position = {xs[i], ys[i], z};
        corners[i].colour = packed;
        // Corners 1 and 2 are the +x side, corners 2 and 3 the -y side. With u0 = 0.5, u runs from
        // 0.5 to 1.5.
        corners[i].u = u0 + (i == 1 || i == 2 ? 1.0f : 0.0f);
        corners[i].v = v0 + (i >= 2 ? 1.0f : 0.0f);
    }
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(camera.BeginUpdate());
    ASSERT_TRUE(gfx::Im3D::Transform(corners, 4, nullptr, 0));
    EXPECT_TRUE(gfx::Im3D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, triangles, 6));
    EXPECT_TRUE(gfx::Im3D::End());
    EXPECT_TRUE(camera.EndUpdate());
}

} // namespace gfxtest
