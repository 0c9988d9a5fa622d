/*
 * Tests how a font image is cut into glyphs, measured and packed into a texture. FontGlyphTest
 * feeds generated rows of solid blocks to CreateGlyphs and needs no graphics device, while
 * FontFileTest writes bitmaps and goes through Create to check the finished raster. Glyphs are
 * paired with FONT_CHARACTERS from left to right, so a block's index in the row decides which
 * character it belongs to. Packing leaves one free texel after each glyph and below each shelf, a
 * spacing that many expected positions rest on.
 */
#include "render/Font.h"

#include "platform/gfx/Raster.h"
#include "tests/engine/LogTest.h"
#include "tests/render/FontTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <string>

namespace
{

// Glyphs found without a device: the metrics and the packing.
class FontGlyphTest : public LogTest
{
protected:
    // The image is needed only during CreateGlyphs; afterwards the tests ask the font alone. Some
    // tests call this repeatedly on the same font, so a new build has to replace the earlier
    // glyphs.
    bool Build(const std::vector<GlyphShape>& shapes, int gap = 3)
    {
        std::unique_ptr<gfx::Image> image = GlyphRow(shapes, gap);
        return font.CreateGlyphs(*image, "test.bmp", FONT_CHARACTERS);
    }

    // No two glyph rectangles overlap and every one lies inside the texture.
    void ExpectPackedInside() const
    {
        std::vector<Rect> rects;
        std::string list = FONT_CHARACTERS;
        for (size_t i = 0; i < list.size(); ++i) {
            // A character without a glyph gives null and is skipped, so the check also works for
            // short rows that cover only the start of the list.
            const Rect* glyph = font.FindGlyph(list[i]);
            // The second FC finds the first one's glyph.
            if (glyph && list.find(list[i]) == i) {
                rects.push_back(*glyph);
            }
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].x, 0.0f);
            EXPECT_GE(rects[i].y, 0.0f);
            EXPECT_LE(rects[i].x + rects[i].width, float(font.GetTextureWidth())) << i;
            EXPECT_LE(rects[i].y + rects[i].height, float(font.GetTextureHeight())) << i;
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Two rectangles are apart if one ends at or before the start of the other on at
                // least one axis; touching edges are allowed.
                bool apart = rects[i].x + rects[i].width <= rects[j].x || rects[j].x + rects[j].width <= rects[i].x ||
                             rects[i].y + rects[i].height <= rects[j].y || rects[j].y + rects[j].height <= rects[i].y;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }

    Font font;
};

TEST_F(FontGlyphTest, FullListOfEqualGlyphsPacksIntoFiveShelves)
{
    ASSERT_TRUE(Build(EqualGlyphs(111, 10, 20)));
    EXPECT_EQ(font.GetGlyphCount(), 111);
    EXPECT_FLOAT_EQ(font.GetSpaceWidth(), 5.5f);
    EXPECT_EQ(font.GetTextureWidth(), 256);
    EXPECT_EQ(font.GetTextureHeight(), 128);
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 20.0f);
    EXPECT_NE(ReadLog().find("  font texture size: 256 x 128\n"), std::string::npos);
    EXPECT_EQ(ReadLog().find("Warning!!"), std::string::npos);
    // 23 glyphs of 10 + 1 to a shelf of 21 texels.
    const struct {
        int index;
        // 23 * 11 = 253 fits into the width of 256, but a 24th glyph would end at 263, so index 23
        // opens the second shelf at y 21. Index 110 is the 19th on the fifth shelf: x = 18 * 11 =
        // 198 and y = 4 * 21 = 84.
        float x, y;
    } places[] = {{0, 0, 0}, {1, 11, 0}, {22, 242, 0}, {23, 0, 21}, {92, 0, 84}, {110, 198, 84}};
    for (const auto& place : places) {
        const Rect* glyph = font.FindGlyph(FONT_CHARACTERS[place.index]);
        ASSERT_NE(glyph, nullptr) << place.index;
        EXPECT_FLOAT_EQ(glyph->x, place.x) << place.index;
        EXPECT_FLOAT_EQ(glyph->y, place.y) << place.index;
    }
    ExpectPackedInside();
}

TEST_F(FontGlyphTest, GlyphCountDifferingFromTheListWarnsAndKeepsThePairing)
{
    // One glyph fewer than the list has characters, so pairing goes on from the left and one
    // character gets none. It then has width 0 and a null glyph, and the build still succeeds.
    std::vector<GlyphShape> shapes = EqualGlyphs(110, 10, 20);
    shapes[80].width = 7; // the first of the two FC
    ASSERT_TRUE(Build(shapes));
    EXPECT_NE(ReadLog().find("Warning!!\nfont test.bmp\ncharacters found: 110\ncharacters in definition: 111"),
              std::string::npos);
    EXPECT_EQ(font.FindGlyph('\xE1'), nullptr);
    EXPECT_FLOAT_EQ(font.GetCharWidth('\xE1'), 0.0f);
    EXPECT_NE(font.FindGlyph('\xB0'), nullptr);
    // FC is always the glyph at position 80.
    EXPECT_FLOAT_EQ(font.GetCharWidth('\xFC'), 7.0f);
}

TEST_F(FontGlyphTest, BlankColumnsSplitGlyphsFromThreeOn)
{
    const struct {
        int gap;
        int glyphs;
        float firstWidth;
    } cases[] = {{1, 1, 5.0f}, {2, 1, 6.0f}, {3, 2, 2.0f}, {4, 2, 2.0f}};
    // With a gap of 1 or 2 the two blocks are read as one glyph that includes the blank columns: 2
    // + 1 + 2 = 5 and 2 + 2 + 2 = 6. From 3 on they are two glyphs of width 2.
    for (const auto& c : cases) {
        ASSERT_TRUE(Build({{2, 10}, {2, 10}}, c.gap)) << c.gap;
        EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.gap;
        EXPECT_FLOAT_EQ(font.GetCharWidth('A'), c.firstWidth) << c.gap;
    }
    ASSERT_TRUE(Build({{1, 10}, {3, 10}}));
    EXPECT_FLOAT_EQ(font.GetCharWidth('A'), 1.0f);
    EXPECT_FLOAT_EQ(font.GetCharWidth('B'), 3.0f);
}

TEST_F(FontGlyphTest, GlyphsShareOneTopLine)
{
    // A small letter and one with a descender below the line.
    ASSERT_TRUE(Build({{5, 10, 5}, {5, 18, 2}, {5, 4, 20}}));
    Rect size;
    ASSERT_TRUE(font.GetGlyphSize('A', size));
    EXPECT_FLOAT_EQ(size.height, 13.0f); // rows 2 to 14
    ASSERT_TRUE(font.GetGlyphSize('B', size));
    EXPECT_FLOAT_EQ(size.height, 18.0f);
    ASSERT_TRUE(font.GetGlyphSize('C', size));
    EXPECT_FLOAT_EQ(size.height, 22.0f); // rows 2 to 23
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 22.0f);
    // Both glyphs start at the same height in the texture, since the blank rows above the low one
    // belong to its rectangle.
    EXPECT_FLOAT_EQ(font.FindGlyph('A')->y, font.FindGlyph('C')->y);
}

TEST_F(FontGlyphTest, LookupsOfCharactersWithAndWithoutGlyph)
{
    ASSERT_TRUE(Build(EqualGlyphs(111, 10, 20)));
    EXPECT_FLOAT_EQ(font.GetCharWidth(' '), 5.5f);
    Rect rect;
    // None of these has a glyph, and each lookup must hand back an empty rectangle. Only the space
    // has a width, although it has no glyph either.
    for (char character : {'\t', '\xF8', ' ', '\0'}) {
        EXPECT_FLOAT_EQ(font.GetCharWidth(character), character == ' ' ? 5.5f : 0.0f) << int(character);
        EXPECT_FALSE(font.GetGlyphSize(character, rect));
        EXPECT_FLOAT_EQ(rect.width, 0.0f);
        font.GetGlyphUV(character, rect);
        EXPECT_FLOAT_EQ(rect.width, 0.0f);
    }
    // B is the second glyph on the first shelf.
    font.GetGlyphUV('B', rect);
    EXPECT_FLOAT_EQ(rect.x, 11.0f / 256.0f);
    EXPECT_FLOAT_EQ(rect.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f / 256.0f);
    EXPECT_FLOAT_EQ(rect.height, 20.0f / 128.0f);
    // The size rectangle always starts at x 0, unlike the one in the texture, where this glyph
    // begins at 11.
    ASSERT_TRUE(font.GetGlyphSize('B', rect));
    EXPECT_FLOAT_EQ(rect.x, 0.0f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
    EXPECT_FLOAT_EQ(rect.height, 20.0f);
}

TEST_F(FontGlyphTest, ImageWithoutGlyphsFailsAndKeepsTheDefaults)
{
    // A failed build leaves the space width at its default of 5 and the texture height at 0, so
    // the font stays in its initial state.
    std::unique_ptr<gfx::Image> blank(gfx::Image::Create(40, 20, 32));
    EXPECT_FALSE(font.CreateGlyphs(*blank, "blank.bmp", FONT_CHARACTERS));
    EXPECT_NE(ReadLog().find("font blank.bmp has no glyphs"), std::string::npos);
    EXPECT_FLOAT_EQ(font.GetSpaceWidth(), 5.0f);
    EXPECT_EQ(font.GetTextureHeight(), 0);
    EXPECT_EQ(font.FindGlyph('A'), nullptr);
}

TEST_F(FontGlyphTest, FewOrUnequalGlyphsGrowTheTextureInsteadOfOverflowingIt)
{
    // One glyph: the square-root rule gives 16 x 8, lower than the glyph's shelf.
    ASSERT_TRUE(Build({{10, 20}}));
    EXPECT_EQ(font.GetTextureWidth(), 16);
    EXPECT_EQ(font.GetTextureHeight(), 32);
    ExpectPackedInside();
    // A glyph wider than the square-root width.
    ASSERT_TRUE(Build({{1, 1}, {1, 1}, {100, 1}, {1, 1}}));
    EXPECT_EQ(font.GetTextureWidth(), 128);
    ExpectPackedInside();
    // Tall thin glyphs that need more than one doubling.
    ASSERT_TRUE(Build(EqualGlyphs(8, 1, 60)));
    ExpectPackedInside();
}

// Loads fonts from bitmap files, which ends in a raster and therefore needs the rendering fixture.
class FontFileTest : public RenderTest
{
protected:
    // The search path that an earlier font left behind.
    void SetUp() override
    {
        RenderTest::SetUp();
        // The path is shared by all images and Create changes it, so without this reset a later
        // test could find files through the folder of an earlier one.
        gfx::Image::SetSearchPath("");
    }

    Font font;
};

TEST_F(FontFileTest, MaskedImageBecomesTheFontTexture)
{
    // The colour image is one flat area, so the glyph shapes can come only from the mask.
    std::unique_ptr<gfx::Image> mask = GlyphRow(EqualGlyphs(111, 10, 20));
    std::unique_ptr<gfx::Image> colour(gfx::Image::Create(mask->GetWidth(), mask->GetHeight(), 24));
    for (int y = 0; y < mask->GetHeight(); ++y) {
        for (int x = 0; x < mask->GetWidth(); ++x) {
            colour->SetPixel(x, y, {200, 100, 50, 255});
        }
    }
    std::filesystem::create_directories("fonts");
    ASSERT_TRUE(colour->Write("fonts/text.bmp"));
    ASSERT_TRUE(mask->Write("fonts/text_alpha.bmp"));
    // The mask is named without its folder and is found through the search path, which Create
    // takes from the font's own path, backslash included.
    ASSERT_TRUE(font.Create("fonts\\text.bmp", "text_alpha.bmp", FONT_CHARACTERS));
    EXPECT_TRUE(Contains("Create Font: fonts\\text.bmp\n"));
    EXPECT_STREQ(gfx::Image::GetSearchPath(), "fonts\\");
    ASSERT_NE(font.GetRaster(), nullptr);
    EXPECT_EQ(font.GetRaster()->GetWidth(), 256);
    EXPECT_EQ(font.GetRaster()->GetHeight(), 128);
    // Glyphs keep their colour under the mask's alpha; the gaps between them are cleared.
    std::unique_ptr<gfx::Image> texels(font.GetRaster()->ReadImage());
    ASSERT_NE(texels, nullptr);
    // The second glyph covers x 11 to 20 and y 0 to 19, so the first two probes are its opposite
    // corners. Column 21 and row 20 are the free texels beside it and below the shelf.
    EXPECT_TRUE(Near(texels->GetPixel(11, 0), {200, 100, 50, 255}));
    EXPECT_TRUE(Near(texels->GetPixel(20, 19), {200, 100, 50, 255}));
    EXPECT_TRUE(Near(texels->GetPixel(21, 5), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(texels->GetPixel(5, 20), {0, 0, 0, 0}));
}

TEST_F(FontFileTest, UnreadableImagesFail)
{
    EXPECT_FALSE(font.Create("missing.bmp", nullptr, FONT_CHARACTERS));
    EXPECT_TRUE(Contains("could not open font missing.bmp\n"));

    // A plain image without alpha channel.
    std::unique_ptr<gfx::Image> flat(gfx::Image::Create(30, 20, 24));
    ASSERT_TRUE(flat->Write("flat.bmp"));
    EXPECT_FALSE(font.Create("flat.bmp", nullptr, FONT_CHARACTERS));
    EXPECT_TRUE(Contains("font file has wrong pixel depth <flat.bmp>"));
    EXPECT_EQ(font.GetRaster(), nullptr);
}

} // namespace
