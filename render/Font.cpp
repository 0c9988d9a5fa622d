/*
 * Turns a picture of characters in one row into a compact texture and answers size and coordinate
 * queries about it. Create reads the image, CreateGlyphs has FindGlyphs cut the row at blank
 * columns and Pack copy the pieces onto shelves, and CreateTexture uploads the result. The glyph
 * rectangles are shared by these steps: they first refer to the source image and, once Pack is
 * done, to the texture. The lookups rely on glyphs and characters having the same order.
 */
#include "render/Font.h"

#include "engine/Debug.h"
#include "engine/PowerOfTwo.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// Split literals keep each hexadecimal escape from swallowing the next character.
const char* const FONT_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                    "abcdefghijklmnopqrstuvwxyz"
                                    "0123456789"
                                    "!$%&/()?+'-.,;:\""
                                    "\xE4"
                                    "\xF6"
                                    "\xFC"
                                    "\xC4"
                                    "\xD6"
                                    "\xDC"
                                    "\xDF"
                                    "\xE5"
                                    "\xC5"
                                    "\xE9"
                                    "\xE8"
                                    "\xF4"
                                    "\xE2"
                                    "\x9C"
                                    "\xE7"
                                    "\xC9"
                                    "\xCE"
                                    "\xE0"
                                    "\xEA"
                                    "\xEB"
                                    "\xEE"
                                    "\xEF"
                                    "\xF9"
                                    "\xFB"
                                    "\xFC"
                                    "\xFF"
                                    "\xF1"
                                    "\xFA"
                                    "\xED"
                                    "\xF3"
                                    "\xA1"
                                    "\xB0"
                                    "\xE1";

namespace
{

// A glyph ends after this many blank columns; narrower gaps stay inside it (the strokes of a double quote).
constexpr int GLYPH_GAP = 3;
constexpr int BYTES_PER_PIXEL = 4;

bool IsInked(const gfx::Image& image, int x, int y)
{
    // Only the fourth byte of a pixel decides whether it is ink; the other three may hold
    // anything.
    return image.GetPixels()[size_t(y) * image.GetStride() + size_t(x) * BYTES_PER_PIXEL + 3] != 0;
}

bool IsColumnInked(const gfx::Image& image, int x)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (IsInked(image, x, y)) {
            return true;
        }
    }
    return false;
}

// Both first and last are included in the search.
bool IsRowInked(const gfx::Image& image, int y, int first, int last)
{
    for (int x = first; x <= last; ++x) {
        if (IsInked(image, x, y)) {
            return true;
        }
    }
    return false;
}

} // namespace

Font::Font() = default;

Font::~Font()
{
    Clear();
}

void Font::Clear()
{
    // The packed image is still here when CreateGlyphs ran alone or the upload failed; otherwise
    // it is null and the delete does nothing.
    delete packed;
    packed = nullptr;
    if (texture) {
        texture->Release();
    }
    texture = nullptr;
    glyphs.clear();
    textureWidth = 0;
    textureHeight = 0;
    spaceWidth = 5.0f;
    lineHeight = 0.0f;
}

bool Font::Create(const char* fileName, const char* maskFileName, const char* newCharacters)
{
    DebugPrint("Create Font: %s\n", fileName);
    // Clearing first means that a failed load leaves an empty font, not the previous one.
    Clear();
    characters = newCharacters;
    String path = fileName;
    // Only a backslash separates folders. For "ui\big.png" the search path becomes "ui\" and the
    // name "big.png", so a bare mask name is looked up in the same folder. Without a backslash the
    // search path stays as it was.
    size_t slash = path.rfind('\\');
    String name = slash == String::npos ? path : String(path.substr(slash + 1));
    if (slash != String::npos) {
        gfx::Image::SetSearchPath(path.substr(0, slash + 1).c_str());
    }
    std::unique_ptr<gfx::Image> image(maskFileName ? gfx::Image::ReadMasked(name.c_str(), maskFileName)
                                                   : gfx::Image::Read(name.c_str()));
    if (!image) {
        DebugError("could not open font %s\n", fileName);
        return false;
    }
    if (image->GetDepth() != 32) {
        DebugMessageBox("font file has wrong pixel depth <%s>", fileName);
        return false;
    }
    // The upload needs the packed image, so it runs only after CreateGlyphs has succeeded.
    return CreateGlyphs(*image, fileName, newCharacters) && CreateTexture(fileName);
}

bool Font::CreateGlyphs(const gfx::Image& image, const char* fileName, const char* newCharacters)
{
    Clear();
    characters = newCharacters;
    // Repeated from Create because this method can be called directly, and the pixel access
    // assumes four bytes per pixel.
    if (image.GetDepth() != 32) {
        return false;
    }
    FindGlyphs(image);
    if (glyphs.empty()) {
        // Packing would divide by the glyph count and make a texture of no height.
        DebugError("font %s has no glyphs\n", fileName);
        return false;
    }
    // A mismatch is reported but does not stop the font. Surplus characters have no glyph, and
    // surplus glyphs cannot be reached by any character.
    if (glyphs.size() != characters.size()) {
        DebugError("Warning!!\nfont %s\ncharacters found: %d\ncharacters in definition: %d", fileName,
                   int(glyphs.size()), int(characters.size()));
    }
    return Pack(image);
}

void Font::FindGlyphs(const gfx::Image& image)
{
    std::vector<int> bottoms;
    int x = 0;
    while (x < image.GetWidth()) {
        if (!IsColumnInked(image, x)) {
            ++x;
            continue;
        }
        int first = x;
        int last = x;
        int blanks = 0;
        // Column x is known to be inked, so the scan starts one further on. With ink in columns 0,
        // 1 and 4 and blanks after that, the two blanks at 2 and 3 are bridged, last ends at 4 and
        // the width is 5.
        for (++x; x < image.GetWidth() && blanks < GLYPH_GAP; ++x) {
            if (IsColumnInked(image, x)) {
                last = x;
                blanks = 0;
            } else {
                ++blanks;
            }
        }
        int top = 0;
        // Neither this search nor the one from below needs a bound: the column at first has ink,
        // so some row is bound to match.
        while (!IsRowInked(image, top, first, last)) {
            ++top;
        }
        int bottom = image.GetHeight() - 1;
        while (!IsRowInked(image, bottom, first, last)) {
            --bottom;
        }
        // The height stays 0 until the common top line is known; the bottom row waits in the
        // parallel list.
        glyphs.push_back(Rect(float(first), float(top), float(last - first + 1), 0.0f));
        bottoms.push_back(bottom);
    }
    // One common top line keeps the glyphs' vertical placement (descenders stay below the line).
    float top = float(image.GetHeight());
    for (const Rect& glyph : glyphs) {
        top = std::min(top, glyph.y);
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        glyphs[i].y = top;
        // The bottom row is included, hence the 1: with the common top at 2, a glyph ending in row
        // 17 is 16 high and one ending in row 21 is 20 high. The tallest sets the line height.
        glyphs[i].height = float(bottoms[i]) - top + 1.0f;
        lineHeight = std::max(lineHeight, glyphs[i].height);
    }
}

bool Font::Pack(const gfx::Image& image)
{
    float sum = 0.0f;
    int shelf = 0;
    int widest = 0;
    for (const Rect& glyph : glyphs) {
        // The extra texel in width and in shelf height keeps neighbouring glyphs apart in the
        // texture.
        sum += glyph.width + 1.0f;
        shelf = std::max(shelf, int(glyph.height) + 1);
        widest = std::max(widest, int(glyph.width));
    }
    // A space is half the average glyph width, gap included: widths 9 and 5 sum to 16, average 8
    // and give 4.
    spaceWidth = sum / float(glyphs.size()) * 0.5f;
    // At least as wide as the widest glyph and its gap, and high enough for every shelf: nothing is ever
    // written outside the texture.
    int width = std::max(NextPowerOfTwo(int(std::sqrt(sum * float(shelf)))), NextPowerOfTwo(widest + 1));
    // Half the width is only a first guess. A sum of 1000 with shelves of 20 has a square root
    // near 141, so the texture starts at 256 x 128, and the loop below doubles the height when the
    // shelves need more.
    int height = width / 2;
    std::vector<Rect> placed;
    int penX = 0;
    int penY = 0;
    for (const Rect& glyph : glyphs) {
        // A glyph that does not fit with its gap starts a new shelf at the left edge.
        if (penX + int(glyph.width) + 1 > width) {
            penX = 0;
            penY += shelf;
        }
        while (penY + shelf > height) {
            height *= 2;
        }
        // The new places are kept in a list of their own, because the copy below still needs the
        // source positions in glyphs.
        placed.push_back(Rect(float(penX), float(penY), glyph.width, glyph.height));
        penX += int(glyph.width) + 1;
    }
    packed = gfx::Image::Create(width, height, 32);
    if (!packed) {
        DebugError("font texture of %d x %d cannot be made\n", width, height);
        // Without glyphs the lookups find nothing, so no coordinates are divided by a texture size
        // of 0.
        glyphs.clear();
        return false;
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        size_t rowBytes = size_t(glyphs[i].width) * BYTES_PER_PIXEL;
        for (int row = 0; row < int(glyphs[i].height); ++row) {
            const uint8_t* from = image.GetPixels() + size_t(glyphs[i].y + row) * image.GetStride() +
                                  size_t(glyphs[i].x) * BYTES_PER_PIXEL;
            uint8_t* to = packed->GetPixels() + size_t(placed[i].y + row) * packed->GetStride() +
                          size_t(placed[i].x) * BYTES_PER_PIXEL;
            std::memcpy(to, from, rowBytes);
        }
    }
    // From here on the rectangles are texture positions, so this has to wait until the pixels are
    // copied.
    glyphs = placed;
    textureWidth = width;
    textureHeight = height;
    DebugPrint("  font texture size: %d x %d\n", textureWidth, textureHeight);
    return true;
}

bool Font::CreateTexture(const char* fileName)
{
    // The storage and the glyphs go up in one.
    gfx::Raster* raster = gfx::Raster::CreateTexture(*packed, false);
    if (!raster) {
        DebugError("font %s: no texture raster\n", fileName);
        // The packed image is kept here and freed by the next Clear or the destructor.
        return false;
    }
    texture = gfx::Texture::Create(raster);
    delete packed;
    packed = nullptr;
    return true;
}

const Rect* Font::FindGlyph(char character) const
{
    size_t position = characters.find(character);
    // One comparison covers both misses: a character that is not in the list gives npos, which is
    // larger than any glyph count, and a listed one may lie beyond the glyphs that were found.
    return position < glyphs.size() ? &glyphs[position] : nullptr;
}

float Font::GetCharWidth(char character) const
{
    // The blank is handled before the lookup because it has no ink and so no glyph in the image.
    if (character == ' ') {
        return spaceWidth;
    }
    const Rect* glyph = FindGlyph(character);
    return glyph ? glyph->width : 0.0f;
}

void Font::GetGlyphUV(char character, Rect& uv) const
{
    const Rect* glyph = FindGlyph(character);
    if (!glyph) {
        uv = Rect();
        return;
    }
    float width = float(textureWidth);
    float height = float(textureHeight);
    // Texels become fractions of the texture: x 64 and width 16 in a texture 256 wide give 0.25
    // and 0.0625.
    uv = Rect(glyph->x / width, glyph->y / height, glyph->width / width, glyph->height / height);
}

bool Font::GetGlyphSize(char character, Rect& size) const
{
    const Rect* glyph = FindGlyph(character);
    size = glyph ? Rect(0.0f, 0.0f, glyph->width, glyph->height) : Rect();
    return glyph != nullptr;
}

gfx::Raster* Font::GetRaster() const
{
    return texture ? texture->GetRaster() : nullptr;
}
