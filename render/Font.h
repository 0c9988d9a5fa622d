#pragma once

#include "engine/Rect.h"
#include "engine/String.h"

#include <vector>

namespace gfx
{
class Image;
class Raster;
class Texture;
} // namespace gfx

// The 111 characters of the game's font images, in the order of their glyphs (Windows-1252 bytes): A-Z,
// a-z, 0-9, sixteen punctuation marks and 33 accented letters and signs. The space is not among them.
extern const char* const FONT_CHARACTERS;

// One bitmap font: glyphs drawn side by side in one row of an image, packed into a texture with one
// rectangle per character of its character list, and the metrics that text layout needs. Drawing goes
// through TextDisplay.
class Font
{
public:
    Font();
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the image (the mask, a bare name, from the image's folder; null for none), finds its glyphs
    // and packs them into the font's texture. Glyph i draws character i of the list. True when usable.
    bool Create(const char* fileName, const char* maskFileName, const char* characters);
    // The glyphs and metrics of a 32-bit glyph row, with the packed texture image kept for CreateTexture;
    // false when the image holds no glyph. Create runs it; layouts can be measured with it alone.
    bool CreateGlyphs(const gfx::Image& image, const char* fileName, const char* characters);

    float GetLineHeight() const { return lineHeight; }
    // The glyph at the character's first place in the list; null for a character without one.
    const Rect* FindGlyph(char character) const;
    // The advance before letter spacing: the space width for a blank, 0 for a character without glyph.
    float GetCharWidth(char character) const;
    // Texture coordinates (origin and extent); a zero rectangle for a character without glyph.
    void GetGlyphUV(char character, Rect& uv) const;
    // (0, 0, width, height) in texels and true; a zero rectangle and false without glyph.
    bool GetGlyphSize(char character, Rect& size) const;

    // Null until Create has made the texture.
    gfx::Raster* GetRaster() const;
    int GetTextureWidth() const { return textureWidth; }
    int GetTextureHeight() const { return textureHeight; }
    float GetSpaceWidth() const { return spaceWidth; }
    int GetGlyphCount() const { return int(glyphs.size()); }

    float letterSpacing = 0.0f;

private:
    void Clear();
    void FindGlyphs(const gfx::Image& image);
    bool Pack(const gfx::Image& image);
    bool CreateTexture(const char* fileName);

    String characters;
    std::vector<Rect> glyphs;
    gfx::Image* packed = nullptr;
    gfx::Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    float spaceWidth = 5.0f;
    float lineHeight = 0.0f;
};
