/*
 * Checks rasters as drawing targets, as copy sources and as images read back, by painting known
 * colours and probing pixels on both sides of each expected edge. Sub-rasters share the pixels of
 * their parent but use coordinates of their own. Copies between rasters go to the context raster
 * on top of a stack, so each RenderScaled needs a PushContext before it and a PopContext after.
 */
#include "tests/platform/GfxTestSupport.h"

namespace gfxtest
{
namespace
{

using gfx::Raster;
using gfx::RasterType;
using gfx::Rgba;

TEST_F(GfxTest, ReadBackPutsTheTopRowFirst)
{
    DrawRect(0, 0, SIZE, 2, {255, 0, 0, 255});
    std::unique_ptr<gfx::Image> image(frameBuffer->ReadImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDepth(), 32);
    EXPECT_TRUE(Near(image->GetPixel(10, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image->GetPixel(10, SIZE - 1), {0, 0, 0, 255}));
    // A depth raster gives no image to read back, just null.
    EXPECT_EQ(zBuffer->ReadImage(), nullptr);
}

TEST_F(GfxTest, ASubRasterCameraDrawsOnlyIntoItsRectangle)
{
    // The rectangle is x, y, width, height: columns 32 to 63 and rows 0 to 15 of the frame.
    std::unique_ptr<Raster> corner(Raster::CreateSub(frameBuffer, {32, 0, 32, 16}));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetWidth(), 32);
    camera.SetFrameBuffer(corner.get());
    ClearTo({0, 255, 0, 255});
    DrawRect(0, 0, 4, 4, {255, 255, 255, 255});
    // The camera goes back to the whole frame, because corner is destroyed when the test ends.
    camera.SetFrameBuffer(frameBuffer);
    EXPECT_TRUE(Near(Probe(33, 1), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(40, 10), {0, 255, 0, 255}));
    // This pixel is left of the sub-raster and the next is below it; both stay black if the clear
    // kept to the rectangle.
    EXPECT_TRUE(Near(Probe(10, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(40, 20), {0, 0, 0, 255}));
    std::unique_ptr<gfx::Image> part(corner->ReadImage());
    // Pixel (1, 1) here is the frame's (33, 1), probed above.
    EXPECT_TRUE(Near(part->GetPixel(1, 1), {255, 255, 255, 255}));
    // The origin (70, 70) lies outside the 64 x 64 frame, so no sub-raster is made.
    EXPECT_EQ(Raster::CreateSub(frameBuffer, {70, 70, 5, 5}), nullptr);
}

TEST_F(GfxTest, ResizeKeepsTheRasterAndChangesItsSize)
{
    ASSERT_TRUE(frameBuffer->Resize(32, 16));
    // The depth raster is resized along with the frame, so that the camera's two rasters keep
    // matching sizes.
    ASSERT_TRUE(zBuffer->Resize(32, 16));
    EXPECT_EQ(frameBuffer->GetWidth(), 32);
    ClearTo({9, 9, 9, 255});
    DrawRect(30, 14, 2, 2, {255, 255, 255, 255});
    std::unique_ptr<gfx::Image> image(frameBuffer->ReadImage());
    ASSERT_EQ(image->GetWidth(), 32);
    ASSERT_EQ(image->GetHeight(), 16);
    EXPECT_TRUE(Near(image->GetPixel(31, 15), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(image->GetPixel(0, 0), {9, 9, 9, 255}));
    EXPECT_FALSE(frameBuffer->Resize(0, 5));
}

TEST_F(GfxTest, RastersDrawScaledIntoAContextRaster)
{
    std::unique_ptr<gfx::Image> picture(gfx::Image::Create(2, 2, 24));
    picture->SetPixel(0, 0, {255, 0, 0, 255});
    picture->SetPixel(1, 0, {0, 255, 0, 255});
    picture->SetPixel(0, 1, {0, 0, 255, 255});
    picture->SetPixel(1, 1, {255, 255, 255, 255});
    std::unique_ptr<Raster> texture(Raster::Create(2, 2, 32, RasterType::Texture));
    ASSERT_TRUE(texture->SetFromImage(*picture));
    // The raster is 32 bits deep, but the 24 bit picture brought no transparency with it.
    EXPECT_FALSE(texture->HasAlpha());
    ASSERT_TRUE(Raster::PushContext(frameBuffer));
    // Each texel becomes 16 pixels: red covers columns 8 to 23 and green 24 to 39. The probes stay
    // near the outer corners, away from where neighbouring texels may blend.
    EXPECT_TRUE(Raster::RenderScaled(texture.get(), {8, 8, 32, 32}));
    EXPECT_TRUE(Raster::PopContext());
    // The stack is empty again, so a second pop fails, and so does the draw after it, having no
    // raster to draw into.
    EXPECT_FALSE(Raster::PopContext());
    EXPECT_FALSE(Raster::RenderScaled(texture.get(), {0, 0, 8, 8}));
    EXPECT_TRUE(Near(Probe(10, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(37, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Probe(10, 37), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Probe(45, 45), {0, 0, 0, 255}));

    std::unique_ptr<gfx::Image> wrongSize(gfx::Image::Create(3, 2, 24));
    EXPECT_FALSE(texture->SetFromImage(*wrongSize));
    EXPECT_TRUE(log.Contains("does not fit"));
    EXPECT_EQ(Raster::Create(0, 4, 32, RasterType::Texture), nullptr);
}

// The menu's pictures and the loading bar: a part of a picture, scaled into a part of the frame, whatever the
// last draw left of blending and culling; the copy reaches no further than its context raster.
TEST_F(GfxTest, APartOfARasterCopiesScaledIntoAPartOfTheFrameWhateverTheRenderStates)
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // Blocks of four texels: red on the left, then green over blue, then white.
    std::unique_ptr<gfx::Image> picture(gfx::Image::Create(16, 8, 32));
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 16; x++)
            picture->SetPixel(x, y, x < 8 ? red : x >= 12 ? white : y < 4 ? green : blue);
    }
    std::unique_ptr<Raster> texture(Raster::CreateTexture(*picture, false));
    // In its own coordinates, columns 0 to 3 are green over blue and columns 4 to 7 are white.
    std::unique_ptr<Raster> rightHalf(Raster::CreateSub(texture.get(), {8, 0, 8, 8}));
    std::unique_ptr<Raster> context(Raster::CreateSub(frameBuffer, {16, 16, 32, 32}));
    ASSERT_NE(rightHalf, nullptr);
    ASSERT_NE(context, nullptr);
    // A draw that leaves blending on with a source factor of zero and front faces culled.
    gfx::SetRenderState(gfx::RenderState::VertexAlpha, 1);
    // With source Zero and destination One, a blended copy would leave the frame black, so the
    // colour probes below fail if the copy picks up these states.
    gfx::SetRenderState(gfx::RenderState::SourceBlend, int(gfx::Blend::Zero));
    gfx::SetRenderState(gfx::RenderState::DestBlend, int(gfx::Blend::One));
    gfx::SetRenderState(gfx::RenderState::CullMode, int(gfx::CullMode::Front));
    DrawRect(0.0f, 0.0f, 8.0f, 8.0f, white);

    ASSERT_TRUE(Raster::PushContext(context.get()));
    // The target is relative to the context: 16 + 20 and 16 + 4 give the frame's (36, 20). Its 24
    // columns would reach x 59, past the context's last column, 47.
    EXPECT_TRUE(Raster::RenderScaled(rightHalf.get(), {20, 4, 24, 24}));
    EXPECT_TRUE(Raster::PopContext());
    // Three pixels a texel from (36, 20): the white blocks would begin at x 48, where the context ends.
    EXPECT_TRUE(Near(Probe(40, 24), green));
    EXPECT_TRUE(Near(Probe(45, 29), green));
    EXPECT_TRUE(Near(Probe(40, 38), blue));
    EXPECT_TRUE(Near(Probe(49, 24), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Probe(35, 24), {0, 0, 0, 255}));
    // Green fills rows 20 to 31 and blue rows 32 to 43, so row 45 is just below the copy though
    // still inside the context.
    EXPECT_TRUE(Near(Probe(40, 45), {0, 0, 0, 255}));

    // Drawing goes on as before the copy.
    gfx::ResetRenderStates();
    // Without the reset, the blend factors set earlier would still apply and this white would add
    // nothing to the frame.
    DrawRect(0.0f, 0.0f, 4.0f, 4.0f, white);
    EXPECT_TRUE(Near(Probe(1, 1), white));
}

} // namespace
} // namespace gfxtest
