#pragma once

#include "platform/gfx/Image.h"

#include <memory>
#include <vector>

// A glyph of a generated font image: inked rows top to top + height - 1 over its width.
struct GlyphShape {
    int width;
    int height;
    int top = 0;
};

// One row of glyphs, each a solid block in the colour (alpha 255), with gap blank columns before, between
// and after them; the image is as high as the lowest glyph bottom plus one blank row.
std::unique_ptr<gfx::Image> GlyphRow(const std::vector<GlyphShape>& glyphs, int gap = 3,
                                     const gfx::Rgba& colour = {255, 255, 255, 255});
// count equal glyphs.
std::vector<GlyphShape> EqualGlyphs(int count, int width, int height);
