#pragma once

#include <cstddef>
#include <vector>

namespace gfx
{
class Image;
}

// A colour with straight alpha, each channel 0 to 1.
struct Paint {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

Paint Mix(const Paint& from, const Paint& to, float t);

// A picture being drawn: colour and coverage per pixel. Its colour becomes the image and its
// coverage the "_alpha" mask (or nothing, for images without one). Every shape is antialiased by its
// distance to the edge, so the same calls always give the same pixels.
class Canvas
{
public:
    Canvas(int width, int height, const Paint& background = {0.0f, 0.0f, 0.0f, 0.0f});

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const Paint& Get(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void Set(int x, int y, const Paint& paint);
    // Paints over the pixel with the given share of the paint's alpha.
    void Blend(int x, int y, const Paint& paint, float coverage = 1.0f);

    void FillRect(float x, float y, float w, float h, const Paint& paint);
    void FillCircle(float cx, float cy, float radius, const Paint& paint);
    void Ring(float cx, float cy, float radius, float thickness, const Paint& paint);
    void Line(float x0, float y0, float x1, float y1, float thickness, const Paint& paint);
    // A closed polygon, even-odd filled.
    void FillPolygon(const std::vector<float>& xy, const Paint& paint);
    // A soft round spot whose alpha falls from the centre to the radius as (1 - d/r)^falloff.
    void Glow(float cx, float cy, float radius, const Paint& paint, float falloff = 2.0f);
    void VerticalGradient(float x, float y, float w, float h, const Paint& top, const Paint& bottom);

    // 24-bit images of the colour and of the coverage as grey.
    gfx::Image* ColourImage() const;
    gfx::Image* MaskImage() const;
    // The colour premultiplied by the coverage: for pictures that are their own mask.
    gfx::Image* GlowImage() const;

private:
    template <typename Coverage> void Shade(float x0, float y0, float x1, float y1, const Paint& paint, Coverage c);

    int width;
    int height;
    std::vector<Paint> pixels;
};
