// The three bitmap fonts: one row of glyphs in the game's fixed character order. The game finds a glyph
// as a run of columns with any coverage, ended by three clear columns, and advances text by the run's
// width. So every glyph spans its whole advance, with the columns it leaves clear held together by
// pixels of coverage 1/255 (invisible), and glyphs stand four clear columns apart.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/GlyphRenderer.h"

#include "platform/gfx/Image.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr int GLYPH_GAP = 4;
constexpr float JOIN_COVERAGE = 1.0f / 255.0f;

struct FontStyle {
    const char* name;
    const char* fontFile;
    int pixelSize;
    int outline; // pixels of dark rim around each glyph
    Paint top;
    Paint bottom;
};

const FontStyle FONT_STYLES[] = {
    {"text", SANS_FONT, 22, 0, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"headline", SANS_BOLD_FONT, 44, 2, {1.0f, 0.96f, 0.82f, 1.0f}, {0.93f, 0.68f, 0.30f, 1.0f}},
    {"debug", MONO_FONT, 14, 0, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
};

// The character list as Unicode code points: A-Z, a-z, 0-9, sixteen punctuation marks, then 33 letters
// of the Windows-1252 code page (0x9C is the oe ligature; the others equal their Latin-1 code points).
std::vector<uint32_t> CharacterList()
{
    std::vector<uint32_t> list;
    for (char c = 'A'; c <= 'Z'; ++c)
        list.push_back(uint32_t(c));
    for (char c = 'a'; c <= 'z'; ++c)
        list.push_back(uint32_t(c));
    for (char c = '0'; c <= '9'; ++c)
        list.push_back(uint32_t(c));
    for (char c : std::string("!$%&/()?+'-.,;:\""))
        list.push_back(uint32_t(c));
    const uint32_t codePage[] = {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0xE5, 0xC5, 0xE9, 0xE8,
                                 0xF4, 0xE2, 0x9C, 0xE7, 0xC9, 0xCE, 0xE0, 0xEA, 0xEB, 0xEE, 0xEF,
                                 0xF9, 0xFB, 0xFC, 0xFF, 0xF1, 0xFA, 0xED, 0xF3, 0xA1, 0xB0, 0xE1};
    for (uint32_t byte : codePage)
        list.push_back(byte == 0x9C ? 0x153 : byte);
    return list;
}

struct PlacedGlyph {
    GlyphRenderer::Glyph glyph;
    int runWidth;
};

// Ink that starts left of the pen is moved right, so it never reaches into the gap before the glyph.
int LeftShift(const GlyphRenderer::Glyph& glyph)
{
    return std::max(0, -glyph.left);
}

// A glyph's run: its ink plus the rim, widened to its advance.
int RunWidth(const GlyphRenderer::Glyph& glyph, int outline)
{
    return std::max(glyph.advance, glyph.left + glyph.width) + LeftShift(glyph) + 2 * outline;
}

void DrawGlyph(Canvas& canvas, const GlyphRenderer::Glyph& glyph, int x, int baseline, const FontStyle& style)
{
    int originX = x + style.outline + glyph.left + LeftShift(glyph);
    int originY = baseline - glyph.top;
    auto coverage = [&](int gx, int gy) {
        if (gx < 0 || gy < 0 || gx >= glyph.width || gy >= glyph.height)
            return 0.0f;
        return glyph.coverage[size_t(gy) * glyph.width + gx] / 255.0f;
    };
    int rim = style.outline;
    for (int gy = -rim; gy < glyph.height + rim; ++gy)
        for (int gx = -rim; gx < glyph.width + rim; ++gx) {
            float outer = 0.0f;
            for (int dy = -rim; dy <= rim; ++dy)
                for (int dx = -rim; dx <= rim; ++dx)
                    if (dx * dx + dy * dy <= rim * rim + 1)
                        outer = std::max(outer, coverage(gx + dx, gy + dy));
            if (outer > 0.0f)
                canvas.Blend(originX + gx, originY + gy, {0.12f, 0.08f, 0.04f, 0.85f}, outer);
        }
    float rows = float(std::max(1, glyph.height - 1));
    for (int gy = 0; gy < glyph.height; ++gy)
        for (int gx = 0; gx < glyph.width; ++gx)
            canvas.Blend(originX + gx, originY + gy, Mix(style.top, style.bottom, gy / rows), coverage(gx, gy));
}

// Marks every clear column of the run at the glyph's top row, so the run reads as one glyph.
void JoinColumns(Canvas& canvas, int x, int runWidth)
{
    int top = canvas.GetHeight();
    for (int column = x; column < x + runWidth; ++column)
        for (int y = 0; y < canvas.GetHeight(); ++y)
            if (canvas.Get(column, y).a > 0.0f) {
                top = std::min(top, y);
                break;
            }
    if (top == canvas.GetHeight())
        top = canvas.GetHeight() / 2;
    for (int column = x; column < x + runWidth; ++column) {
        bool inked = false;
        for (int y = 0; y < canvas.GetHeight() && !inked; ++y)
            inked = canvas.Get(column, y).a > 0.0f;
        if (!inked)
            canvas.Set(column, top, {1.0f, 1.0f, 1.0f, JOIN_COVERAGE});
    }
}

bool BuildFont(GameDirectory& directory, const FontStyle& style)
{
    GlyphRenderer renderer(style.fontFile, style.pixelSize);
    if (!renderer.IsOpen())
        return false;
    std::vector<PlacedGlyph> glyphs;
    int width = GLYPH_GAP;
    for (uint32_t codePoint : CharacterList()) {
        PlacedGlyph placed;
        if (!renderer.Render(codePoint, placed.glyph))
            return false;
        placed.runWidth = RunWidth(placed.glyph, style.outline);
        width += placed.runWidth + GLYPH_GAP;
        glyphs.push_back(std::move(placed));
    }
    int baseline = renderer.GetAscender() + style.outline + 1;
    Canvas canvas(width, baseline + renderer.GetDescender() + style.outline + 1);
    int x = GLYPH_GAP;
    for (const PlacedGlyph& placed : glyphs) {
        DrawGlyph(canvas, placed.glyph, x, baseline, style);
        JoinColumns(canvas, x, placed.runWidth);
        x += placed.runWidth + GLYPH_GAP;
    }
    // Clear pixels take the glyph colour too, so filtering at the glyph edges never darkens them.
    Canvas colour(canvas.GetWidth(), canvas.GetHeight());
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int column = 0; column < canvas.GetWidth(); ++column) {
            Paint p = canvas.Get(column, y);
            colour.Set(column, y, p.a > 0.0f ? Paint{p.r, p.g, p.b, 1.0f} : Paint{0.0f, 0.0f, 0.0f, 1.0f});
        }
    std::unique_ptr<gfx::Image> image(colour.ColourImage());
    std::unique_ptr<gfx::Image> mask(canvas.MaskImage());
    bool ok = true;
    for (const char* quality : QUALITY_NAMES) {
        String folder = String("game\\misc\\") + quality + "\\fonts\\";
        ok = directory.AddImage(folder + style.name + ".bmp", *image) &&
             directory.AddImage(folder + style.name + "_alpha.bmp", *mask) && ok;
    }
    return ok;
}

} // namespace

bool BuildFonts(GameDirectory& directory)
{
    bool ok = true;
    for (const FontStyle& style : FONT_STYLES)
        ok = BuildFont(directory, style) && ok;
    return ok;
}
