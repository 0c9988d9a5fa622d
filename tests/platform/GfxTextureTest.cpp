/*
 * Checks that textures read from image files are shared, masked and passed to the device without
 * change. Each test starts with a small picture and its mask in a folder of its own, which is also
 * the search path, so textures are read by bare file name. Results are judged by reading back
 * either the frame buffer or the texture's raster. Every successful read is paired with a release.
 */
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/ImageFormats.h"
#include "platform/gfx/Texture.h"

namespace gfxtest
{
namespace
{

using gfx::Texture;

class GfxTextureTest : public GfxTest
{
protected:
    void SetUp() override
    {
        // Must come first: it starts the engine and registers the BMP writer that the writes below
        // go through.
        GfxTest::SetUp();
        folder = TempFolder("textures");
        std::unique_ptr<gfx::Image> picture(gfx::Image::Create(2, 1, 24));
        // All white, so any difference between the two halves once drawn comes from the mask.
        picture->SetPixel(0, 0, {255, 255, 255, 255});
        picture->SetPixel(1, 0, {255, 255, 255, 255});
        ASSERT_TRUE(picture->Write((folder + "text.bmp").c_str()));
        std::unique_ptr<gfx::Image> mask(gfx::Image::Create(2, 1, 24));
        mask->SetPixel(0, 0, {0, 0, 0, 255});
        mask->SetPixel(1, 0, {128, 128, 128, 255});
        ASSERT_TRUE(mask->Write((folder + "text_alpha.bmp").c_str()));
        gfx::Image::SetSearchPath(folder.c_str());
    }

    std::string folder;
};

TEST_F(GfxTextureTest, TexturesAreSharedByNameAndMask)
{
    Texture* masked = Texture::Read("text.bmp", "text_alpha.bmp");
    ASSERT_NE(masked, nullptr);
    // Reading the same pair again returns the same object and adds a reference that needs its own
    // Release.
    EXPECT_EQ(Texture::Read("text.bmp", "text_alpha.bmp"), masked);
    Texture* plain = Texture::Read("text.bmp", nullptr);
    ASSERT_NE(plain, nullptr);
    // The mask is part of the identity: the same picture without one is a separate, opaque
    // texture.
    EXPECT_NE(plain, masked);
    EXPECT_TRUE(masked->GetRaster()->HasAlpha());
    EXPECT_FALSE(plain->GetRaster()->HasAlpha());
    EXPECT_EQ(masked->GetName(), "text.bmp");
    EXPECT_EQ(masked->GetMaskName(), "text_alpha.bmp");
    // Two reads less one release leave one reference, so the next read must find the same texture.
    // That makes two again, and the two releases below give them back.
    masked->Release();
    EXPECT_EQ(Texture::Read("text.bmp", "text_alpha.bmp"), masked);
    masked->Release();
    masked->Release();
    plain->Release();
    EXPECT_EQ(Texture::Read("missing.bmp", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("missing.bmp"));
}

TEST_F(GfxTextureTest, AMaskedTexturesAlphaFollowsItsMask)
{
    Texture* texture = Texture::Read("text.bmp", "text_alpha.bmp");
    ASSERT_NE(texture, nullptr);
    ClearTo({0, 0, 255, 255});
    gfx::SetRenderState(gfx::RenderState::TextureRaster, gfx::StateOf(texture->GetRaster()));
    gfx::SetRenderState(gfx::RenderState::TextureFilter, int(gfx::TextureFilter::Nearest));
    // With u from 0 to 1 over 64 pixels and nearest filtering, columns 0 to 31 show the left texel
    // and 32 to 63 the right. The probes at 16 and 48 sit in the middle of each half.
    DrawRect(0, 0, SIZE, SIZE, {255, 255, 255, 255});
    // Unbound before the release, so that the render state does not keep pointing to the texture's
    // raster.
    gfx::SetRenderState(gfx::RenderState::TextureRaster, 0);
    // Left texel: mask black, fully transparent. Right texel: mask grey 128, half over blue.
    EXPECT_TRUE(Near(Probe(16, 32), {0, 0, 255, 255}));
    gfx::Rgba half = Probe(48, 32);
    // Only the colour is under test here, so the alpha is made equal. White at 128/255 over blue
    // gives red and green 128, and blue 128 + 127 = 255.
    half.a = 255;
    EXPECT_TRUE(Near(half, {128, 128, 255, 255}, 4));
    texture->Release();
}

// A 24-bit picture goes to the device as it was read: rows of an odd width, each colour in its channel, opaque.
TEST_F(GfxTextureTest, ATrueColourPictureArrivesTexelForTexel)
{
    // Three 24-bit pixels take 9 bytes, which a bitmap pads to 12, so a wrong row length shifts
    // the second row. Its unequal channels show up any swap of red and blue.
    const gfx::Rgba colours[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                     {{10, 20, 30, 255}, {200, 100, 50, 255}, {1, 2, 3, 255}}};
    std::unique_ptr<gfx::Image> picture(gfx::Image::Create(3, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture->SetPixel(x, y, colours[y][x]);
    ASSERT_TRUE(picture->Write((folder + "odd.bmp").c_str()));
    Texture* texture = Texture::Read("odd.bmp", nullptr);
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<gfx::Image> texels(texture->GetRaster()->ReadImage());
    ASSERT_NE(texels, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_TRUE(Near(texels->GetPixel(x, y), colours[y][x], 0)) << x << ", " << y;
    texture->Release();
}

// A picture of an odd width in each depth, its colours all different and a few of its alphas below opaque.
std::unique_ptr<gfx::Image> TestPicture(int depth)
{
    std::unique_ptr<gfx::Image> picture(gfx::Image::Create(5, 3, depth));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // The largest values, at x = 4 and y = 2, are 207, 163 and 158, so nothing wraps.
            // Alpha is 255, 215 and 175 from the top row down.
            gfx::Rgba colour{uint8_t(50 * x + 7), uint8_t(80 * y + 3), uint8_t(31 * x + 17 * y), uint8_t(255 - 40 * y)};
            if (depth == 8) {
                // Each pixel gets a palette entry of its own, 0 to 14, and so can have its own
                // colour and alpha.
                picture->GetPalette()[5 * y + x] = colour;
                picture->GetPixels()[5 * y + x] = uint8_t(5 * y + x);
            } else {
                picture->SetPixel(x, y, colour);
            }
        }
    return picture;
}

// Masked or not, own mask or another picture's, a texture holds what the masked picture holds, texel for texel,
// and knows whether any texel is transparent.
TEST_F(GfxTextureTest, ATextureHoldsItsMaskedPictureTexelForTexel)
{
    ASSERT_TRUE(TestPicture(24)->Write((folder + "mask.bmp").c_str()));
    // Bitmaps hold no alpha of their own; a PNG does.
    const struct {
        // A null mask means none, and "self" means the picture's own file serves as its mask.
        int depth;
        const char* extension;
        const char* mask;
    } cases[] = {{8, "bmp", nullptr},     {24, "bmp", nullptr},    {32, "png", nullptr}, {8, "bmp", "mask.bmp"},
                 {24, "bmp", "mask.bmp"}, {32, "png", "mask.bmp"}, {24, "bmp", "self"},  {32, "png", "self"}};
    int number = 0;
    for (const auto& test : cases) {
        std::string name = "picture" + std::to_string(number++) + "." + test.extension;
        SCOPED_TRACE(name);
        std::unique_ptr<gfx::Image> written(TestPicture(test.depth));
        ASSERT_TRUE(std::string(test.extension) == "png" ? gfx::WritePng(*written, (folder + name).c_str())
                                                         : written->Write((folder + name).c_str()));
        const char* mask = test.mask && std::string(test.mask) == "self" ? name.c_str() : test.mask;
        // The expected picture is read from the same files, not taken from memory, so whatever the
        // file format drops is missing on both sides.
        std::unique_ptr<gfx::Image> expected(mask ? gfx::Image::ReadMasked(name.c_str(), mask)
                                                  : gfx::Image::Read(name.c_str()));
        ASSERT_NE(expected, nullptr);
        Texture* texture = Texture::Read(name.c_str(), mask);
        ASSERT_NE(texture, nullptr);
        std::unique_ptr<gfx::Image> texels(texture->GetRaster()->ReadImage());
        ASSERT_NE(texels, nullptr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(texels->GetPixel(x, y), expected->GetPixel(x, y)) << x << ", " << y;
        EXPECT_EQ(texture->GetRaster()->HasAlpha(), expected->HasTransparency());
        texture->Release();
    }

    // A paletted picture made in memory keeps its palette's alphas.
    std::unique_ptr<gfx::Image> paletted(TestPicture(8));
    // No file comes between here, so the alphas 215 and 175 reach the raster and HasAlpha must be
    // true.
    std::unique_ptr<gfx::Raster> raster(gfx::Raster::CreateTexture(*paletted, false));
    ASSERT_NE(raster, nullptr);
    std::unique_ptr<gfx::Image> texels(raster->ReadImage());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texels->GetPixel(x, y), paletted->GetPixel(x, y)) << x << ", " << y;
    EXPECT_TRUE(raster->HasAlpha());

    std::unique_ptr<gfx::Image> small(gfx::Image::Create(2, 2, 24));
    ASSERT_TRUE(small->Write((folder + "small.bmp").c_str()));
    // The loop's second case wrote picture1.bmp as 5 x 3; a 2 x 2 mask must be refused with a log
    // line, not stretched.
    EXPECT_EQ(Texture::Read("picture1.bmp", "small.bmp"), nullptr);
    EXPECT_TRUE(log.Contains("does not fit"));
}

TEST_F(GfxTextureTest, MipmapSwitchesStartOff)
{
    EXPECT_FALSE(Texture::GetMipmapping());
    EXPECT_FALSE(Texture::GetAutoMipmapping());
    // Both switches are set before the read, since it is the read that creates the raster.
    Texture::SetMipmapping(true);
    Texture::SetAutoMipmapping(true);
    Texture* texture = Texture::Read("text.bmp", nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->GetRaster()->HasMipmaps());
    texture->Release();
    // The switches are static and outlive the test: left on, they would give later textures
    // mipmaps and break the checks above on a repeated run.
    Texture::SetMipmapping(false);
    Texture::SetAutoMipmapping(false);
}

} // namespace
} // namespace gfxtest
