/*
 * Opens one font face at a fixed pixel size with FreeType and turns characters into 8-bit coverage
 * images that are blended onto a Canvas. If opening fails, the constructor reports it on stderr
 * and leaves the face null; Render then returns false, the metrics are 0 and text draws nothing.
 * Drawing and measuring both go through Render and add up the same whole-pixel advances, so a
 * measured width equals the drawn one.
 */
#include "tools/databuilder/GlyphRenderer.h"

#include "tools/databuilder/Canvas.h"

#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

const char* const SANS_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const SANS_BOLD_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const MONO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

GlyphRenderer::GlyphRenderer(const char* fontFile, int pixelSize)
{
    FT_Library ftLibrary = nullptr;
    if (FT_Init_FreeType(&ftLibrary) != 0) {
        fprintf(stderr, "databuilder: FreeType did not start\n");
        return;
    }
    // Stored before the font is opened, so that the destructor still shuts FreeType down when the
    // font fails.
    library = ftLibrary;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(ftLibrary, fontFile, 0, &ftFace) != 0 || FT_Set_Pixel_Sizes(ftFace, 0, pixelSize) != 0) {
        fprintf(stderr, "databuilder: could not open the font <%s>\n", fontFile);
        if (ftFace)
            FT_Done_Face(ftFace);
        return;
    }
    face = ftFace;
}

GlyphRenderer::~GlyphRenderer()
{
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the pointer
    // would dangle afterwards.
    if (face)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool GlyphRenderer::Render(uint32_t codePoint, Glyph& glyph)
{
    FT_Face ftFace = static_cast<FT_Face>(face);
    if (!ftFace || FT_Load_Char(ftFace, codePoint, FT_LOAD_RENDER) != 0)
        return false;
    const FT_Bitmap& bitmap = ftFace->glyph->bitmap;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = ftFace->glyph->bitmap_left;
    glyph.top = ftFace->glyph->bitmap_top;
    // FreeType counts in 1/64 pixel; adding 32 rounds to the nearest pixel, so 480 (7.5 pixels)
    // becomes 8.
    glyph.advance = int((ftFace->glyph->advance.x + 32) >> 6);
    glyph.coverage.assign(size_t(glyph.width) * glyph.height, 0);
    // Copied row by row because FreeType's rows are pitch bytes apart, which may differ from the
    // width, and the next load overwrites the bitmap.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[size_t(y) * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return true;
}

int GlyphRenderer::GetAscender() const
{
    return face ? int((static_cast<FT_Face>(face)->size->metrics.ascender + 63) >> 6) : 0;
}

int GlyphRenderer::GetDescender() const
{
    // FreeType gives the descender as negative; it is negated and rounded up, so -200 becomes (200
    // + 63) >> 6 = 4.
    return face ? int((-static_cast<FT_Face>(face)->size->metrics.descender + 63) >> 6) : 0;
}

int GlyphRenderer::DrawText(Canvas& canvas, int x, int baseline, const std::string& text, const Paint& paint)
{
    int pen = x;
    Glyph glyph;
    for (unsigned char c : text) {
        if (!Render(c, glyph))
            continue;
        for (int y = 0; y < glyph.height; ++y)
            for (int column = 0; column < glyph.width; ++column)
                canvas.Blend(pen + glyph.left + column, baseline - glyph.top + y, paint,
                             glyph.coverage[size_t(y) * glyph.width + column] / 255.0f);
        pen += glyph.advance;
    }
    return pen - x;
}

int GlyphRenderer::MeasureText(const std::string& text)
{
    int width = 0;
    Glyph glyph;
    for (unsigned char c : text)
        if (Render(c, glyph))
            width += glyph.advance;
    return width;
}

void GlyphRenderer::DrawCentred(Canvas& canvas, int x, int baseline, const std::string& text, const Paint& paint)
{
    DrawText(canvas, x - MeasureText(text) / 2, baseline, text, paint);
}
