// Textures of the demo level's world, drawn from tiling noise so that every face can repeat them.
#include "tools/databuilder/LevelTextures.h"

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Noise.h"

#include <cmath>

namespace LevelTextures
{

// This constant matches what LevelFolder(5) formats; Write and BuildLevelTextures pass it on as
// the level folder.
const char* const LEVEL_FOLDER = "game\\level05\\";
const char* const GRASS = "grass.bmp";
const char* const ROAD = "road.bmp";
const char* const PLASTER = "plaster.bmp";
const char* const ROOF = "roof.bmp";
const char* const STONE = "stone.bmp";
const char* const WOOD = "wood.bmp";
const char* const WINDOW = "window.bmp";
const char* const CLAY = "clay.bmp";

// Values are matched to GroundLook's fields by position: low, high, speck, roadLow, roadHigh, rut,
// verge, gravel. Reordering the struct would still compile and quietly hand the colours to the
// wrong parts.
const GroundLook SUMMER_GROUND{{0.20f, 0.33f, 0.11f, 1}, {0.42f, 0.55f, 0.20f, 1}, {0.55f, 0.62f, 0.28f, 1},
                               {0.42f, 0.36f, 0.27f, 1}, {0.58f, 0.52f, 0.42f, 1}, {0.30f, 0.25f, 0.19f, 1},
                               {0.33f, 0.40f, 0.18f, 1}, {0.7f, 0.68f, 0.62f, 1}};

namespace
{

const int SIZES[2] = {256, 128}; // by quality: High, Low

float Frac(float x)
{
    return x - std::floor(x);
}

Paint Grass(float u, float v, const GroundLook& look)
{
    // The factor on u and v equals the noise period, so u = 0 and u = 1 land on the same lattice
    // point and neighbouring repeats join without a seam. Change the two numbers together.
    float broad = Noise::Tiled(u * 4.0f, v * 4.0f, 4, 501, 4);
    float fine = Noise::Tiled(u * 64.0f, v * 64.0f, 64, 502, 2);
    Paint paint = Mix(look.low, look.high, broad);
    // Squaring holds the speck colour back to the noise's peaks: a value of 0.5 mixes in 0.125 of
    // it, a value of 1 mixes in half.
    return Mix(paint, look.speck, fine * fine * 0.5f);
}

// u runs across the road, v along it: two wheel ruts in packed earth with gravel.
Paint Road(float u, float v, const GroundLook& look)
{
    float ground = Noise::Tiled(u * 8.0f, v * 8.0f, 8, 511, 4);
    float gravel = Noise::Tiled(u * 96.0f, v * 96.0f, 96, 512, 1);
    Paint paint = Mix(look.roadLow, look.roadHigh, ground);
    // A bell curve over the distance from the centre line, which makes both ruts at once: full
    // strength at u = 0.28 and u = 0.72, and about 0.37 of it 0.06 to either side.
    float rut = std::exp(-std::pow((std::fabs(u - 0.5f) - 0.22f) / 0.06f, 2.0f));
    paint = Mix(paint, look.rut, rut * 0.6f);
    // Zero until u is within 0.075 of a border, then rising to 1 at the border itself; squaring it
    // below makes the verge fade in softly.
    float edge = std::max(0.0f, std::fabs(u - 0.5f) * 2.0f - 0.85f) / 0.15f;
    paint = Mix(paint, look.verge, edge * edge);
    return gravel > 0.8f ? Mix(paint, look.gravel, 0.5f) : paint;
}

// Whitewashed plaster between dark timber: a post on the left, a beam at the bottom and a brace.
Paint Plaster(float u, float v)
{
    float stain = Noise::Tiled(u * 6.0f, v * 6.0f, 6, 521, 4);
    Paint paint = Mix({0.80f, 0.76f, 0.66f, 1}, {0.93f, 0.90f, 0.82f, 1}, stain);
    // The brace follows the diagonal u = 1 - v, so it leaves one repeat at a corner and enters the
    // diagonally adjoining one at the opposite corner.
    bool timber = u < 0.07f || v > 0.93f || std::fabs(u - (1.0f - v)) < 0.045f;
    if (!timber)
        return paint;
    // Twelve whole periods of 4 fit into the 48 cells along v, so the grain still tiles although
    // the two factors differ. The unequal factors stretch it into streaks along u.
    float grain = Noise::Tiled(u * 4.0f, v * 48.0f, 4, 522, 2);
    return Mix({0.22f, 0.14f, 0.08f, 1}, {0.34f, 0.22f, 0.12f, 1}, grain);
}

// Rows of red clay tiles, each row half a tile offset from the last.
Paint Roof(float u, float v)
{
    const int rows = 8;
    float row = v * rows;
    int rowIndex = int(row);
    // Odd rows shift by half a tile. The row count must stay even, or the last row and the first
    // row of the next repeat would line up unstaggered.
    float across = Frac(u * 6.0f + (rowIndex % 2) * 0.5f);
    float down = Frac(row);
    // Brightness climbs from 0.75 to 1 down the tile and loses up to 0.25 at its sides. The fourth
    // power keeps the middle flat: halfway to the side the loss is only about 0.016.
    float shade = 0.75f + 0.25f * down - 0.25f * std::pow(std::fabs(across - 0.5f) * 2.0f, 4.0f);
    float tint = Noise::Tiled(u * 12.0f, v * 8.0f, 8, 531, 2);
    Paint tile = Mix({0.55f, 0.20f, 0.13f, 1}, {0.68f, 0.30f, 0.18f, 1}, tint);
    // A dark line at the start of the row reads as the shadow of the row above it.
    if (down < 0.08f)
        shade *= 0.45f;
    return {tile.r * shade, tile.g * shade, tile.b * shade, 1};
}

// Courses of grey field stones in pale mortar.
Paint Stone(float u, float v)
{
    const int courses = 5;
    float course = v * courses;
    int courseIndex = int(course);
    // Scatters the vertical joints so that they don't line up between courses: courses 0 to 4
    // start at 0, 0.7, 0.4, 0.1 and 0.8 of a block.
    float offset = float((courseIndex * 37) % 10) / 10.0f;
    float along = u * 4.0f + offset;
    int block = int(std::floor(along));
    float inBlock = Frac(along);
    float inCourse = Frac(course);
    // Scaled distance to the nearest edge of the stone. With the 0.25 limit below, mortar covers
    // 0.0625 of a block beside vertical joints and 0.05 of a course beside horizontal ones.
    float mortar = std::min(std::min(inBlock, 1.0f - inBlock) * 4.0f, std::min(inCourse, 1.0f - inCourse) * 5.0f);
    float rock = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 541, 3);
    // Picks one of five tones, 0 to 0.8, from the block and course numbers, so a stone has one
    // base tone and the rock noise varies it.
    float tone = float(((block + 4) * 7 + courseIndex * 13) % 5) / 5.0f;
    Paint stone = Mix({0.38f, 0.37f, 0.35f, 1}, {0.62f, 0.60f, 0.56f, 1}, tone * 0.6f + rock * 0.4f);
    return mortar < 0.25f ? Paint{0.72f, 0.70f, 0.64f, 1} : stone;
}

// Vertical boards of weathered dark wood.
Paint Wood(float u, float v)
{
    // Five boards across the texture; the first 6% of a board's width becomes the dark gap.
    float board = Frac(u * 5.0f);
    float grain = Noise::Tiled(u * 10.0f, v * 80.0f, 10, 551, 3);
    Paint paint = Mix({0.24f, 0.15f, 0.09f, 1}, {0.42f, 0.28f, 0.16f, 1}, grain);
    return board < 0.06f ? Paint{0.12f, 0.08f, 0.05f, 1} : paint;
}

// Four dark panes in a white frame.
Paint Window(float u, float v)
{
    bool frame =
        u < 0.08f || u > 0.92f || v < 0.08f || v > 0.92f || std::fabs(u - 0.5f) < 0.04f || std::fabs(v - 0.5f) < 0.04f;
    if (frame)
        return {0.85f, 0.85f, 0.8f, 1};
    // A diagonal streak of reflected light, brightest where v = u + 0.2 and gone a sixth of the
    // texture away from there.
    float glint = std::max(0.0f, 1.0f - std::fabs(u - v + 0.2f) * 6.0f);
    return Mix({0.10f, 0.13f, 0.18f, 1}, {0.45f, 0.52f, 0.6f, 1}, glint * 0.6f);
}

// Sun-dried clay rendering, smoothed by hand, with fine cracks.
Paint Clay(float u, float v)
{
    float patch = Noise::Tiled(u * 5.0f, v * 5.0f, 5, 561, 4);
    float crack = Noise::Tiled(u * 24.0f, v * 24.0f, 24, 562, 3);
    Paint paint = Mix({0.70f, 0.55f, 0.38f, 1}, {0.84f, 0.71f, 0.52f, 1}, patch);
    // Smooth noise crosses 0.5 along thin winding curves, so a narrow band around that value draws
    // cracks instead of blotches.
    return std::fabs(crack - 0.5f) < 0.015f ? Mix(paint, {0.45f, 0.34f, 0.22f, 1}, 0.7f) : paint;
}

} // namespace

String LevelFolder(int level)
{
    // Two digits with a leading zero: 5 gives "game\level05\", 12 gives "game\level12\".
    return FormatString("game\\level%02d\\", level);
}

bool WriteTo(GameDirectory& directory, const String& levelFolder, const String& fileName, const Texel& texel,
             bool masked)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String name = levelFolder + "textures" + QUALITY_NAMES[quality] + "\\" + fileName;
        // The write stands left of &&, so the low size is still written after the high one failed.
        // The texel function works in u and v, not pixels, and so serves both sizes.
        ok = WriteTexels(directory, name, SIZES[quality], texel, masked) && ok;
    }
    return ok;
}

bool WriteGroundTextures(GameDirectory& directory, const String& levelFolder, const GroundLook& look)
{
    // The lambda binds the look, leaving the u and v that a Texel takes. It holds the look by
    // reference and must not be kept beyond this call.
    bool ok = WriteTo(directory, levelFolder, GRASS, [&look](float u, float v) { return Grass(u, v, look); });
    return WriteTo(directory, levelFolder, ROAD, [&look](float u, float v) { return Road(u, v, look); }) && ok;
}

bool WriteBuildingTextures(GameDirectory& directory, const String& levelFolder)
{
    bool ok = WriteTo(directory, levelFolder, PLASTER, Plaster);
    ok = WriteTo(directory, levelFolder, ROOF, Roof) && ok;
    ok = WriteTo(directory, levelFolder, STONE, Stone) && ok;
    ok = WriteTo(directory, levelFolder, WOOD, Wood) && ok;
    ok = WriteTo(directory, levelFolder, CLAY, Clay) && ok;
    return WriteTo(directory, levelFolder, WINDOW, Window) && ok;
}

bool Write(GameDirectory& directory, const String& fileName, const Texel& texel, bool masked)
{
    return WriteTo(directory, LEVEL_FOLDER, fileName, texel, masked);
}

} // namespace LevelTextures

bool BuildLevelTextures(GameDirectory& directory)
{
    using namespace LevelTextures;
    bool ok = WriteGroundTextures(directory, LEVEL_FOLDER, SUMMER_GROUND);
    // Buildings are attempted even when the ground textures failed; the result is true only if
    // both succeeded.
    return WriteBuildingTextures(directory, LEVEL_FOLDER) && ok;
}
