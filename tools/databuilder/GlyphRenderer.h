#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
struct Paint;

// Glyph images drawn by FreeType from a font file, for the bitmap fonts and for lettering on pictures.
class GlyphRenderer
{
public:
    struct Glyph {
        int width = 0;
        int height = 0;
        int left = 0;    // from the pen to the first column
        int top = 0;     // from the baseline up to the first row
        int advance = 0; // whole pixels
        std::vector<uint8_t> coverage;
    };

    GlyphRenderer(const char* fontFile, int pixelSize);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    bool IsOpen() const { return face != nullptr; }
    bool Render(uint32_t codePoint, Glyph& glyph);
    int GetAscender() const;
    int GetDescender() const; // positive, below the baseline

    // ASCII text with its baseline at y; returns the advance.
    int DrawText(Canvas& canvas, int x, int baseline, const std::string& text, const Paint& paint);
    int MeasureText(const std::string& text);
    // Centred on x.
    void DrawCentred(Canvas& canvas, int x, int baseline, const std::string& text, const Paint& paint);

private:
    void* library = nullptr;
    void* face = nullptr;
};

// The DejaVu faces the builder draws with.
extern const char* const SANS_FONT;
extern const char* const SANS_BOLD_FONT;
extern const char* const MONO_FONT;
