/*
 * Checks the archived font and HUD bitmaps as the game's file layer delivers them. A picture and
 * its _alpha bitmap are read separately and joined by ApplyMask, and the checks on ink then look
 * at the alpha of the joined image. For fonts, that alpha is cut into runs of columns, one for
 * each glyph; for the HUD, a few sample points stand for the layout.
 */
#include "GameDirectoryTest.h"

#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"

#include <fstream>
#include <memory>

namespace
{

constexpr int CHARACTER_COUNT = 111;

class FontTest : public GameDirectoryTest
{
protected:
    // Reads an archived bitmap through the game's file layer.
    std::unique_ptr<gfx::Image> ReadImage(const std::string& name)
    {
        std::vector<char> bytes = ReadGameFile(name.c_str());
        // ReadBmp takes a path, so the bytes pass through a scratch file, which the next call
        // overwrites.
        std::filesystem::path copy = scratch / "image.bmp";
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before ReadBmp opens the copy.
        std::ofstream(copy, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return std::unique_ptr<gfx::Image>(gfx::ReadBmp(copy.c_str()));
    }

    // Both columns are inked and belong to the run, so its width is last - first + 1.
    struct Run {
        int first;
        int last;
    };

    // Glyphs as the font reader finds them: runs of inked columns that end at three clear columns.
    static std::vector<Run> GlyphRuns(const gfx::Image& image, int& clearInsideRuns)
    {
        auto inked = [&](int x) {
            for (int y = 0; y < image.GetHeight(); ++y)
                if (image.GetPixel(x, y).a != 0)
                    return true;
            return false;
        };
        std::vector<Run> runs;
        clearInsideRuns = 0;
        int x = 0;
        while (x < image.GetWidth()) {
            if (!inked(x)) {
                ++x;
                continue;
            }
            Run run{x, x};
            int blanks = 0;
            // Ink in columns 5, 6 and 8 with 9 to 11 clear gives the run 5 to 8: column 7 is
            // counted as clear inside it once column 8 proves inked, while the three closing
            // columns are never added. The image's right edge also ends a run.
            for (++x; x < image.GetWidth() && blanks < 3; ++x) {
                if (inked(x)) {
                    clearInsideRuns += blanks;
                    run.last = x;
                    blanks = 0;
                } else {
                    ++blanks;
                }
            }
            runs.push_back(run);
        }
        return runs;
    }
};

} // namespace

TEST_F(FontTest, EachFontHoldsTheCharacterListAsUnbrokenGlyphs)
{
    for (const char* quality : {"High", "Low"}) {
        for (const char* font : {"text", "headline", "debug"}) {
            std::string folder = std::string("game\\misc\\") + quality + "\\fonts\\";
            SCOPED_TRACE(folder + font);
            std::unique_ptr<gfx::Image> image = ReadImage(folder + font + ".bmp");
            std::unique_ptr<gfx::Image> mask = ReadImage(folder + font + "_alpha.bmp");
            ASSERT_TRUE(image && mask);
            ASSERT_TRUE(image->ApplyMask(*mask));
            EXPECT_EQ(image->GetDepth(), 32);
            EXPECT_GE(image->GetHeight(), 16);
            EXPECT_LE(image->GetHeight(), 64);

            int clearInsideRuns = 0;
            std::vector<Run> runs = GlyphRuns(*image, clearInsideRuns);
            // The two checks work together: a gap of three or more columns within a glyph raises
            // the number of runs, while a narrower one, or two glyphs set too close, shows in
            // clearInsideRuns.
            EXPECT_EQ(runs.size(), size_t(CHARACTER_COUNT));
            EXPECT_EQ(clearInsideRuns, 0);
            for (const Run& run : runs)
                EXPECT_GE(run.last - run.first + 1, 2);
        }
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(FontTest, HudAtlasesAndLoadingBarHaveTheirLaidOutSizes)
{
    for (int type = 1; type <= 3; ++type) {
        std::string name = "game\\misc\\High\\hud\\hud" + std::to_string(type);
        std::unique_ptr<gfx::Image> atlas = ReadImage(name + ".bmp");
        std::unique_ptr<gfx::Image> mask = ReadImage(name + "_alpha.bmp");
        ASSERT_TRUE(atlas && mask);
        EXPECT_EQ(atlas->GetWidth(), 512);
        EXPECT_EQ(atlas->GetHeight(), 512);
        ASSERT_TRUE(atlas->ApplyMask(*mask));
        // Two drawn points and a clear one: a mask that left the whole atlas opaque would pass the
        // first two checks and fail the third.
        EXPECT_NE(atlas->GetPixel(16, 6).a, 0);    // the crosshair
        EXPECT_NE(atlas->GetPixel(215, 51).a, 0);  // the compass rose's middle
        EXPECT_EQ(atlas->GetPixel(255, 500).a, 0); // unused
    }
    std::unique_ptr<gfx::Image> fill = ReadImage("game\\menu\\preloadB.bmp");
    ASSERT_TRUE(fill);
    EXPECT_GE(fill->GetWidth(), 355);
    EXPECT_GE(fill->GetHeight(), 39);
}
