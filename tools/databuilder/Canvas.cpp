/*
 * Draws shapes into a float colour and alpha buffer and converts the result to 8-bit images. Most
 * shapes only work out a bounding box and a coverage function; Shade clips the box, samples the
 * function at pixel centres and hands each pixel to Blend, which composites it. The gradient calls
 * Blend directly, without antialiasing. The pixel buffer is the only state, so later calls paint
 * over earlier ones and the order of drawing matters. The image methods read the buffer without
 * changing it and can be called at any point, each returning a new image.
 */
#include "tools/databuilder/Canvas.h"

#include "platform/gfx/Image.h"

#include <algorithm>
#include <cmath>

namespace
{

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

uint8_t Byte(float v)
{
    // Clamping comes first because a value outside 0 to 1 would wrap round in the cast. 0.5
    // becomes 128.
    return uint8_t(std::lround(Clamp01(v) * 255.0f));
}

// Coverage of a pixel whose centre lies at a signed distance from an edge (negative inside).
float EdgeCoverage(float distance)
{
    // A ramp one pixel wide: a centre on the edge gets 0.5, half a pixel inside gets 1 and half a
    // pixel outside gets 0.
    return Clamp01(0.5f - distance);
}

float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1)
{
    float dx = x1 - x0;
    float dy = y1 - y0;
    float length2 = dx * dx + dy * dy;
    // Projects the point on the segment and clamps to its ends, which gives lines round caps. A
    // segment of zero length counts as a point, avoiding a division by zero.
    float t = length2 > 0.0f ? Clamp01(((px - x0) * dx + (py - y0) * dy) / length2) : 0.0f;
    float ex = px - (x0 + t * dx);
    float ey = py - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

Paint Mix(const Paint& from, const Paint& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Canvas::Canvas(int width, int height, const Paint& background)
    : width(width), height(height), pixels(size_t(width) * height, background)
{
}

void Canvas::Set(int x, int y, const Paint& paint)
{
    // Replaces the pixel, alpha included, where Blend would mix. Points outside are ignored,
    // unlike in Get, which doesn't check its coordinates.
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[size_t(y) * width + x] = paint;
}

void Canvas::Blend(int x, int y, const Paint& paint, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    float a = Clamp01(paint.a * coverage);
    if (a <= 0.0f)
        return;
    Paint& p = pixels[size_t(y) * width + x];
    // Source-over compositing with straight alpha, hence the division by the resulting alpha. Half
    // opaque red over half opaque blue gives alpha 0.75, red 0.67 and blue 0.33; over a clear
    // pixel the paint keeps its full colour.
    float outA = a + p.a * (1.0f - a);
    auto mixChannel = [&](float source, float target) {
        return outA > 0.0f ? (source * a + target * p.a * (1.0f - a)) / outA : source;
    };
    p = {mixChannel(paint.r, p.r), mixChannel(paint.g, p.g), mixChannel(paint.b, p.b), outA};
}

template <typename Coverage>
void Canvas::Shade(float x0, float y0, float x1, float y1, const Paint& paint, Coverage coverage)
{
    // The box grows by a pixel on each side to take in partly covered edge pixels. Clipping leaves
    // the loops empty for a shape wholly off the canvas.
    int left = std::max(0, int(std::floor(x0)) - 1);
    int top = std::max(0, int(std::floor(y0)) - 1);
    int right = std::min(width - 1, int(std::ceil(x1)) + 1);
    int bottom = std::min(height - 1, int(std::ceil(y1)) + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            Blend(x, y, paint, coverage(x + 0.5f, y + 0.5f));
}

void Canvas::FillRect(float x, float y, float w, float h, const Paint& paint)
{
    Shade(x, y, x + w, y + h, paint, [&](float px, float py) {
        // Overlap of pixel and rectangle along each axis; their product is the covered area. With
        // a left edge at 2.25, pixel 2 is covered by 0.75.
        float cx = Clamp01(std::min(px - x + 0.5f, x + w - px + 0.5f));
        float cy = Clamp01(std::min(py - y + 0.5f, y + h - py + 0.5f));
        return cx * cy;
    });
}

void Canvas::FillCircle(float cx, float cy, float radius, const Paint& paint)
{
    Shade(cx - radius, cy - radius, cx + radius, cy + radius, paint,
          [&](float px, float py) { return EdgeCoverage(std::hypot(px - cx, py - cy) - radius); });
}

void Canvas::Ring(float cx, float cy, float radius, float thickness, const Paint& paint)
{
    float outer = radius + thickness * 0.5f;
    Shade(cx - outer, cy - outer, cx + outer, cy + outer, paint, [&](float px, float py) {
        // The radius runs along the middle of the band, so half the thickness lies on either side
        // of it.
        return EdgeCoverage(std::fabs(std::hypot(px - cx, py - cy) - radius) - thickness * 0.5f);
    });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint)
{
    float half = thickness * 0.5f;
    Shade(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, paint,
          [&](float px, float py) { return EdgeCoverage(SegmentDistance(px, py, x0, y0, x1, y1) - half); });
}

void Canvas::FillPolygon(const std::vector<float>& xy, const Paint& paint)
{
    size_t count = xy.size() / 2;
    if (count < 3)
        return;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    Shade(minX, minY, maxX, maxY, paint, [&](float px, float py) {
        bool inside = false;
        float nearest = 1e9f;
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // Each edge crossed to the right of the point flips inside. The first test also rules
            // out horizontal edges, so the division by yj - yi is never by zero, and it counts a
            // vertex shared by two edges consistently.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                inside = !inside;
            nearest = std::min(nearest, SegmentDistance(px, py, xi, yi, xj, yj));
        }
        // The crossing test supplies the sign that EdgeCoverage expects, negative inside.
        return EdgeCoverage(inside ? -nearest : nearest);
    });
}

void Canvas::Glow(float cx, float cy, float radius, const Paint& paint, float falloff)
{
    Shade(cx - radius, cy - radius, cx + radius, cy + radius, paint, [&](float px, float py) {
        float d = std::hypot(px - cx, py - cy) / radius;
        // Stops at the radius before pow, which would give NaN for a negative base with a
        // fractional falloff.
        return d >= 1.0f ? 0.0f : std::pow(1.0f - d, falloff);
    });
}

void Canvas::VerticalGradient(float x, float y, float w, float h, const Paint& top, const Paint& bottom)
{
    for (int row = std::max(0, int(y)); row < std::min(height, int(y + h)); ++row) {
        // Dividing by h - 1 makes the last row reach the bottom colour: with y 0 and h 5 the rows
        // get 0, 0.25, 0.5, 0.75 and 1. A height of one or less takes the top colour.
        Paint paint = Mix(top, bottom, h > 1.0f ? (row - y) / (h - 1.0f) : 0.0f);
        for (int column = std::max(0, int(x)); column < std::min(width, int(x + w)); ++column)
            Blend(column, row, paint);
    }
}

gfx::Image* Canvas::ColourImage() const
{
    gfx::Image* image = gfx::Image::Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha is left out here, so even a clear pixel writes its stored colour.
            const Paint& p = Get(x, y);
            image->SetPixel(x, y, {Byte(p.r), Byte(p.g), Byte(p.b), 255});
        }
    return image;
}

gfx::Image* Canvas::MaskImage() const
{
    gfx::Image* image = gfx::Image::Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t a = Byte(Get(x, y).a);
            image->SetPixel(x, y, {a, a, a, 255});
        }
    return image;
}

gfx::Image* Canvas::GlowImage() const
{
    gfx::Image* image = gfx::Image::Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Paint& p = Get(x, y);
            image->SetPixel(x, y, {Byte(p.r * p.a), Byte(p.g * p.a), Byte(p.b * p.a), 255});
        }
    return image;
}
