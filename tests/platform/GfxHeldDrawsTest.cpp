#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"

namespace gfxtest
{
namespace
{

using gfx::RenderState;
using gfx::Rgba;
using gfx::SetRenderState;

// A screen rectangle over the whole height in the render states in use, as a heads-up display draws it.
void Column(float x, float width, const Rgba& colour)
{
    uint32_t packed = gfx::PackArgb(colour);
    const gfx::Vertex2D corners[4] = {{x, 0.0f, 0.0f, 1.0f, packed, 0.0f, 0.0f},
                                      {x + width, 0.0f, 0.0f, 1.0f, packed, 1.0f, 0.0f},
                                      {x + width, 64.0f, 0.0f, 1.0f, packed, 1.0f, 1.0f},
                                      {x, 64.0f, 0.0f, 1.0f, packed, 0.0f, 1.0f}};
    const uint16_t triangles[6] = {3, 2, 0, 2, 1, 0};
    EXPECT_TRUE(gfx::Im2D::RenderIndexedPrimitive(gfx::Primitive::TriangleList, corners, 4, triangles, 6));
}

std::unique_ptr<gfx::Raster> TexelRaster(const Rgba& colour)
{
    std::unique_ptr<gfx::Image> texel(gfx::Image::Create(1, 1, 32));
    texel->SetPixel(0, 0, colour);
    return std::unique_ptr<gfx::Raster>(gfx::Raster::CreateTexture(*texel, false));
}

void UseTexture(const gfx::Raster* raster)
{
    SetRenderState(RenderState::TextureRaster, gfx::StateOf(raster));
}

void IgnoreDraw(const gfx::DrawRecorder::Draw&) {}

// The colour of a pixel without its alpha, which blending leaves partly covered.
::testing::AssertionResult ColourNear(Rgba actual, Rgba expected)
{
    actual.a = expected.a = 0;
    return Near(actual, expected);
}

// Half-transparent columns overlapping one another, the texture changing between them: each blends over the
// ones before it, while the draws in a row with the same texture are made as one, also while a recorder is shown
// them; drawing everything, each on its own, in the same picture.
TEST_F(GfxTest, ImmediateDrawsInARowKeepTheirOrderAcrossATextureChange)
{
    std::unique_ptr<gfx::Raster> white = TexelRaster({255, 255, 255, 255});
    std::unique_ptr<gfx::Raster> blue = TexelRaster({0, 0, 255, 255});
    SetRenderState(RenderState::VertexAlpha, 1);
    gfx::DrawRecorder::Set(IgnoreDraw);
    for (bool everything : {false, true}) {
        ClearTo({0, 0, 0, 255});
        gfx::Renderer::SetDrawEverything(everything);
        int switchesBefore = gfx::Engine::Counters().vertexBufferSwitches;
        ASSERT_TRUE(camera.BeginUpdate());
        UseTexture(white.get());
        Column(0.0f, 40.0f, {255, 0, 0, 128});
        Column(20.0f, 40.0f, {0, 255, 0, 128});
        UseTexture(blue.get());
        Column(30.0f, 30.0f, {255, 255, 255, 128});
        UseTexture(white.get());
        Column(50.0f, 14.0f, {255, 0, 0, 128});
        ASSERT_TRUE(camera.EndUpdate());
        gfx::Renderer::SetDrawEverything(false);
        // Three draws (four drawing everything), each uploading its vertices and its indices.
        EXPECT_EQ(gfx::Engine::Counters().vertexBufferSwitches - switchesBefore, everything ? 8 : 6);
        EXPECT_TRUE(ColourNear(Probe(10, 30), {128, 0, 0, 0})) << everything;
        EXPECT_TRUE(ColourNear(Probe(25, 30), {64, 128, 0, 0})) << everything;
        EXPECT_TRUE(ColourNear(Probe(35, 30), {32, 64, 128, 0})) << everything;
        EXPECT_TRUE(ColourNear(Probe(55, 30), {128, 32, 64, 0})) << everything;
    }
}

// A draw held back is made with the states it was given with, before a draw of another kind that follows it.
TEST_F(GfxTest, AHeldDrawIsMadeWithItsOwnStatesBeforeTheDrawsAfterIt)
{
    SetRenderState(RenderState::ZTest, 0);
    ASSERT_TRUE(camera.BeginUpdate());
    SetRenderState(RenderState::VertexAlpha, 1);
    Column(0.0f, 64.0f, {255, 0, 0, 128});
    SetRenderState(RenderState::VertexAlpha, 0);
    Column(32.0f, 32.0f, {0, 0, 255, 128});
    gfx::Vertex3D corners[3];
    corners[0].position = {-0.5f, 0.5f, 4.0f};
    corners[1].position = {0.5f, 0.5f, 4.0f};
    corners[2].position = {0.0f, -0.5f, 4.0f};
    for (gfx::Vertex3D& corner : corners) {
        corner.colour = gfx::PackArgb({0, 255, 0, 255});
    }
    ASSERT_TRUE(gfx::Im3D::Transform(corners, 3, nullptr, 1));
    EXPECT_TRUE(gfx::Im3D::RenderPrimitive(gfx::Primitive::TriangleList));
    gfx::Im3D::End();
    ASSERT_TRUE(camera.EndUpdate());
    EXPECT_TRUE(ColourNear(Probe(8, 8), {128, 0, 0, 0}));
    EXPECT_TRUE(ColourNear(Probe(56, 8), {0, 0, 255, 0}));
    EXPECT_TRUE(ColourNear(Probe(32, 28), {0, 255, 0, 0}));
}

// The texture of a held draw changed or dropped before the draw is made: the draw shows it as it was.
TEST_F(GfxTest, AHeldDrawShowsItsTextureAsItWasWhenDrawn)
{
    std::unique_ptr<gfx::Raster> texture = TexelRaster({255, 255, 255, 255});
    std::unique_ptr<gfx::Raster> dropped = TexelRaster({0, 255, 0, 255});
    ASSERT_TRUE(camera.BeginUpdate());
    UseTexture(texture.get());
    Column(0.0f, 20.0f, {255, 255, 255, 255});
    std::unique_ptr<gfx::Image> red(gfx::Image::Create(1, 1, 32));
    red->SetPixel(0, 0, {255, 0, 0, 255});
    ASSERT_TRUE(texture->SetFromImage(*red));
    Column(20.0f, 20.0f, {255, 255, 255, 255});
    UseTexture(dropped.get());
    Column(40.0f, 24.0f, {255, 255, 255, 255});
    UseTexture(nullptr);
    dropped.reset();
    ASSERT_TRUE(camera.EndUpdate());
    EXPECT_TRUE(ColourNear(Probe(10, 30), {255, 255, 255, 0}));
    EXPECT_TRUE(ColourNear(Probe(30, 30), {255, 0, 0, 0}));
    EXPECT_TRUE(ColourNear(Probe(50, 30), {0, 255, 0, 0}));
}

// A read, a copy into another raster and a clear in the middle of an update each meet the frame as drawn: the
// held draws are made first, into the camera's frame, and the copy lands in its own raster.
TEST_F(GfxTest, AReadACopyAndAClearMeetTheHeldDrawsMade)
{
    std::unique_ptr<gfx::Raster> other(gfx::Raster::Create(SIZE, SIZE, 32, gfx::RasterType::CameraTexture));
    std::unique_ptr<gfx::Raster> texture = TexelRaster({0, 0, 255, 255});
    ASSERT_TRUE(camera.BeginUpdate());
    Column(0.0f, 20.0f, {255, 0, 0, 255});
    std::unique_ptr<gfx::Image> read(frameBuffer->ReadImage());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(ColourNear(read->GetPixel(10, 30), {255, 0, 0, 0}));

    Column(20.0f, 20.0f, {0, 255, 0, 255});
    ASSERT_TRUE(gfx::Raster::PushContext(other.get()));
    EXPECT_TRUE(gfx::Raster::RenderScaled(texture.get(), {0, 0, SIZE, SIZE}));
    EXPECT_TRUE(gfx::Raster::PopContext());
    std::unique_ptr<gfx::Image> copied(other->ReadImage());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(ColourNear(copied->GetPixel(30, 30), {0, 0, 255, 0}));
    EXPECT_TRUE(ColourNear(Probe(30, 30), {0, 255, 0, 0}));

    Column(40.0f, 24.0f, {255, 255, 255, 255});
    ASSERT_TRUE(camera.Clear({0, 0, 0, 255}, gfx::CLEAR_IMAGE));
    ASSERT_TRUE(camera.EndUpdate());
    EXPECT_TRUE(ColourNear(Probe(50, 30), {0, 0, 0, 0}));
}

} // namespace
} // namespace gfxtest
