/*
 * Generates font images in two passes over the shapes, first to size the image and then to fill in
 * the blocks.
 */
#include "tests/render/FontTestSupport.h"

#include <algorithm>

std::unique_ptr<gfx::Image> GlyphRow(const std::vector<GlyphShape>& glyphs, int gap, const gfx::Rgba& colour)
{
    // Starts with the leading gap, and each glyph adds its width and a trailing gap: two glyphs of
    // width 2 with gap 3 give 3 + 5 + 5 = 13.
    int width = gap;
    int height = 1;
    for (const GlyphShape& glyph : glyphs) {
        width += glyph.width + gap;
        height = std::max(height, glyph.top + glyph.height + 1);
    }
    std::unique_ptr<gfx::Image> image(gfx::Image::Create(width, height, 32));
    int x = gap;
    for (const GlyphShape& glyph : glyphs) {
        for (int row = glyph.top; row < glyph.top + glyph.height; ++row) {
            for (int column = x; column < x + glyph.width; ++column) {
                image->SetPixel(column, row, colour);
            }
        }
        x += glyph.width + gap;
    }
    return image;
}

std::vector<GlyphShape> EqualGlyphs(int count, int width, int height)
{
    return std::vector<GlyphShape>(size_t(count), GlyphShape{width, height});
}
