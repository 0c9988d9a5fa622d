#pragma once

// A colour as the 3D kit stores it: one byte per channel.
struct ColorBytes {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char alpha;
};

// Red, green, blue and alpha, nominally 0 to 1. The alpha-used flag records whether the alpha was given,
// so that editors offer an alpha control only where it means something.
class Color
{
public:
    constexpr Color() : r(0.0f), g(0.0f), b(0.0f), a(1.0f), alphaUsed(false) {}
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f), alphaUsed(false) {}
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a), alphaUsed(true) {}
    explicit Color(const ColorBytes& bytes);
    // From three 0-255 values; a named constructor, because Color(1, 1, 1) must keep meaning white.
    static Color FromBytes(int r, int g, int b);

    void Set(float newR, float newG, float newB, float newA);
    // Red, green and blue only: alpha and its flag stay.
    void Set(float newR, float newG, float newB);
    void SetBytes(int newR, int newG, int newB, int newA);
    // Red, green and blue from 0-255 values: alpha and its flag stay.
    void SetFromBytes(int newR, int newG, int newB);
    void SetAlpha(float newA);
    bool HasAlpha() const { return alphaUsed; }

    float r;
    float g;
    float b;
    float a;

private:
    bool alphaUsed;
};

inline constexpr Color COLOR_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr Color COLOR_BLACK(0.0f, 0.0f, 0.0f, 1.0f);
