// The menu's pictures: page backgrounds, one landscape per mission, the victory picture, the logos, the
// sliders, the savegame placeholder and the loading bar. None has a mask.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/GlyphRenderer.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"

#include <cmath>

namespace
{

constexpr int WIDTH = 512;
constexpr int HEIGHT = 384;
// BarFrame and BarFill both use this size, so the two pictures match pixel for pixel.
constexpr int BAR_WIDTH = 355;
constexpr int BAR_HEIGHT = 39;

// The colours and switches that Landscape needs for one picture; sunX is a column of the 512 wide
// canvas.
struct Scene {
    Paint skyTop;
    Paint skyBottom;
    Paint farHills;
    Paint nearHills;
    float sunX; // below 0: no sun
    bool village;
    bool trees;
    bool water;
};

// Indexed by mission number minus one. The rows also serve other pictures: 4, 2, 6 and 9 the page
// backgrounds, 4 the victory picture and 7 the game logo, so changing a row changes those too.
const Scene MISSIONS[10] = {
    {{0.35f, 0.5f, 0.75f, 1},
     {0.85f, 0.8f, 0.7f, 1},
     {0.45f, 0.5f, 0.55f, 1},
     {0.25f, 0.35f, 0.2f, 1},
     380,
     false,
     true,
     false},
    {{0.3f, 0.33f, 0.38f, 1},
     {0.55f, 0.57f, 0.6f, 1},
     {0.35f, 0.38f, 0.4f, 1},
     {0.2f, 0.26f, 0.2f, 1},
     -1,
     true,
     true,
     false},
    {{0.4f, 0.55f, 0.75f, 1},
     {0.8f, 0.85f, 0.9f, 1},
     {0.4f, 0.48f, 0.5f, 1},
     {0.22f, 0.32f, 0.22f, 1},
     120,
     true,
     true,
     true},
    {{0.55f, 0.45f, 0.35f, 1},
     {0.9f, 0.75f, 0.5f, 1},
     {0.5f, 0.42f, 0.35f, 1},
     {0.35f, 0.3f, 0.2f, 1},
     260,
     false,
     false,
     false},
    {{0.4f, 0.6f, 0.85f, 1},
     {0.85f, 0.88f, 0.9f, 1},
     {0.45f, 0.55f, 0.5f, 1},
     {0.3f, 0.4f, 0.22f, 1},
     400,
     true,
     true,
     false},
    {{0.28f, 0.45f, 0.74f, 1},
     {0.78f, 0.84f, 0.88f, 1},
     {0.4f, 0.5f, 0.45f, 1},
     {0.2f, 0.32f, 0.18f, 1},
     300,
     true,
     true,
     false},
    {{0.5f, 0.55f, 0.6f, 1},
     {0.8f, 0.78f, 0.72f, 1},
     {0.5f, 0.5f, 0.48f, 1},
     {0.35f, 0.33f, 0.28f, 1},
     90,
     true,
     false,
     false},
    {{0.6f, 0.35f, 0.3f, 1},
     {0.95f, 0.7f, 0.45f, 1},
     {0.45f, 0.3f, 0.3f, 1},
     {0.2f, 0.18f, 0.15f, 1},
     256,
     true,
     true,
     false},
    {{0.35f, 0.45f, 0.7f, 1},
     {0.95f, 0.78f, 0.55f, 1},
     {0.55f, 0.45f, 0.35f, 1},
     {0.45f, 0.33f, 0.16f, 1},
     150,
     true,
     true,
     false},
    {{0.25f, 0.2f, 0.25f, 1},
     {0.7f, 0.45f, 0.35f, 1},
     {0.3f, 0.25f, 0.25f, 1},
     {0.15f, 0.12f, 0.1f, 1},
     330,
     true,
     false,
     false},
};

const Paint WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Paint INK{0.05f, 0.05f, 0.05f, 1.0f};

// A ridge line from noise: the height of the land at each column.
void DrawHills(Canvas& canvas, float base, float amplitude, float scale, const Paint& paint, uint32_t seed)
{
    for (int x = 0; x < canvas.GetWidth(); ++x) {
        // Rows count downwards, so subtracting the noise raises the ridge above the base line.
        float top = base - amplitude * Noise::Fractal(x * scale, 0.5f, seed, 3);
        // The first row is blended by the part of it that the land covers, which smooths the
        // ridge: a top of 100.3 gives row 100 a weight of 0.7, and the rows below get 1.
        for (int y = int(top); y < canvas.GetHeight(); ++y)
            canvas.Blend(x, y, paint, y == int(top) ? 1.0f - (top - std::floor(top)) : 1.0f);
    }
}

// x is the wall's left edge and ground its foot. With size 30 the wall is 39 wide and 30 high, the
// roof overhangs it by 4.5 on both sides, and its peak stands 48 above the ground over the wall's
// middle.
void DrawHouse(Canvas& canvas, float x, float ground, float size, const Paint& wall, const Paint& roof)
{
    canvas.FillRect(x, ground - size, size * 1.3f, size, wall);
    canvas.FillPolygon(
        {x - size * 0.15f, ground - size, x + size * 0.65f, ground - size * 1.6f, x + size * 1.45f, ground - size},
        roof);
    canvas.FillRect(x + size * 0.5f, ground - size * 0.55f, size * 0.3f, size * 0.55f, INK);
}

// x is the middle of the trunk. The crown starts at 0.35 of the size while the trunk reaches 0.4,
// so they overlap without a gap; the tip is at 1.3 times the size, 58.5 for a size of 45.
void DrawTree(Canvas& canvas, float x, float ground, float size, const Paint& leaves)
{
    canvas.FillRect(x - size * 0.06f, ground - size * 0.4f, size * 0.12f, size * 0.4f, {0.2f, 0.14f, 0.08f, 1});
    canvas.FillPolygon(
        {x - size * 0.35f, ground - size * 0.35f, x, ground - size * 1.3f, x + size * 0.35f, ground - size * 0.35f},
        leaves);
}

// Paints from back to front, each layer over the ones before: sky, sun, clouds, two ranges of
// hills, water, trees, houses and a final shade. The order of the calls is therefore the depth of
// the scene. The seed is offset for each cloud and for each range, so that they don't repeat one
// another's shapes.
Canvas Landscape(const Scene& scene, uint32_t seed)
{
    Canvas canvas(WIDTH, HEIGHT, {0, 0, 0, 1});
    // The sky ends near row 268. The far hills have their base line at about 238 and are filled to
    // the bottom edge, which covers the black left below the sky.
    canvas.VerticalGradient(0, 0, WIDTH, HEIGHT * 0.7f, scene.skyTop, scene.skyBottom);
    if (scene.sunX >= 0.0f) {
        canvas.Glow(scene.sunX, 110, 90, {1.0f, 0.95f, 0.8f, 0.6f}, 2.0f);
        canvas.FillCircle(scene.sunX, 110, 18, {1.0f, 0.97f, 0.88f, 1.0f});
    }
    for (int i = 0; i < 6; ++i) { // clouds
        Noise noise(seed + i);
        canvas.Glow(noise.Next() * WIDTH, 40 + noise.Next() * 90, 40 + noise.Next() * 40, {1, 1, 1, 0.35f}, 1.2f);
    }
    DrawHills(canvas, HEIGHT * 0.62f, 80, 0.008f, scene.farHills, seed + 10);
    DrawHills(canvas, HEIGHT * 0.8f, 70, 0.012f, scene.nearHills, seed + 20);
    // The common foot line, about row 330; trees and houses add small offsets to it so that they
    // don't stand in one row.
    float ground = HEIGHT * 0.86f;
    // The water starts 6 rows above the foot line, and its height has the same 6 added, so it ends
    // exactly at the bottom edge.
    if (scene.water)
        canvas.VerticalGradient(0, ground - 6, WIDTH, HEIGHT - ground + 6, {0.3f, 0.45f, 0.6f, 0.9f},
                                {0.15f, 0.25f, 0.35f, 1.0f});
    Paint leaves = Mix(scene.nearHills, {0.05f, 0.15f, 0.05f, 1.0f}, 0.6f);
    // Position, foot and size repeat with periods of 3, 2 and 4, which keeps the nine trees from
    // looking evenly set. For i = 3 the tree stands at x 191, 12 rows lower, with size 69; for i =
    // 4 at x 257, on the foot line, with size 45.
    if (scene.trees)
        for (int i = 0; i < 9; ++i)
            DrawTree(canvas, 20 + i * 57 + (i % 3) * 9, ground + (i % 2) * 12, 45 + (i % 4) * 8, leaves);
    // Sizes are 30, 36, 42 and 30 at steps of 70, so even the widest roof, from about 284 to 351,
    // stays clear of the next one, which begins at 355.5.
    if (scene.village)
        for (int i = 0; i < 4; ++i)
            DrawHouse(canvas, 150 + i * 70, ground + 10 + (i % 2) * 8, 30 + (i % 3) * 6,
                      Mix(scene.farHills, {0.85f, 0.8f, 0.7f, 1}, 0.6f), {0.55f, 0.2f, 0.15f, 1});
    // Comes last so that it darkens everything in the bottom tenth, from clear to half black.
    canvas.VerticalGradient(0, HEIGHT * 0.9f, WIDTH, HEIGHT * 0.1f, {0, 0, 0, 0}, {0, 0, 0, 0.5f});
    return canvas;
}

void Title(Canvas& canvas, const std::string& text, int size, int baseline)
{
    GlyphRenderer renderer(SANS_BOLD_FONT, size);
    // The shadow goes first, two pixels right and down, so that the bright text lies on top of it.
    renderer.DrawCentred(canvas, WIDTH / 2 + 2, baseline + 2, text, {0, 0, 0, 0.7f});
    renderer.DrawCentred(canvas, WIDTH / 2, baseline, text, {1.0f, 0.93f, 0.75f, 1.0f});
}

// A page background: a dim scene with a darker band where the menu's items stand.
Canvas Background(int scene, uint32_t seed)
{
    Canvas canvas = Landscape(MISSIONS[scene], seed);
    // Covers columns 96 to 416 and rows 40 to 364; the victory picture's panel has the same sides
    // and bottom edge.
    canvas.FillRect(96, 40, WIDTH - 192, HEIGHT - 60, {0.0f, 0.0f, 0.0f, 0.45f});
    return canvas;
}

// The shapes use fixed coordinates centred on column 256, half of WIDTH, so they would sit off
// centre if WIDTH changed, while the texts would follow it.
Canvas Logo(const std::string& name, const std::string& line, const Paint& colour, bool bird)
{
    Canvas canvas(WIDTH, HEIGHT, {0.02f, 0.02f, 0.03f, 1});
    canvas.Glow(WIDTH / 2, 150, 150, Mix(colour, {0, 0, 0, 1}, 0.5f), 1.5f);
    if (bird) { // a stylised bird of prey
        canvas.FillPolygon({256, 110, 330, 80, 290, 140, 256, 170, 222, 140, 182, 80}, colour);
        canvas.FillCircle(256, 110, 14, colour);
    } else { // a tower
        // The body spans columns 226 to 286. The four battlements run from 224 to 288 and reach
        // two rows into it, so no gap shows between them.
        canvas.FillRect(226, 70, 60, 110, colour);
        for (int i = 0; i < 4; ++i)
            canvas.FillRect(224 + i * 18, 56, 10, 16, colour);
        // The doorway is painted in the canvas's background colour, so it looks cut out of the
        // tower.
        canvas.FillRect(248, 140, 16, 40, {0.02f, 0.02f, 0.03f, 1});
    }
    GlyphRenderer big(SANS_BOLD_FONT, 44);
    big.DrawCentred(canvas, WIDTH / 2, 250, name, WHITE);
    GlyphRenderer small(SANS_FONT, 18);
    small.DrawCentred(canvas, WIDTH / 2, 290, line, {0.75f, 0.75f, 0.75f, 1});
    return canvas;
}

Canvas GameLogo()
{
    Canvas canvas = Landscape(MISSIONS[7], 707);
    // The veil dims the landscape before the titles are drawn, which keeps the titles at full
    // brightness.
    canvas.FillRect(0, 0, WIDTH, HEIGHT, {0, 0, 0, 0.35f});
    Title(canvas, "VESKALINE", 60, 170);
    Title(canvas, "Dunmarrow", 34, 220);
    return canvas;
}

// The frame of the loading bar and its fill, which grows from the left.
Canvas BarFrame()
{
    Canvas canvas(BAR_WIDTH, BAR_HEIGHT, {0.1f, 0.1f, 0.1f, 1});
    canvas.VerticalGradient(0, 0, BAR_WIDTH, BAR_HEIGHT, {0.25f, 0.25f, 0.22f, 1}, {0.08f, 0.08f, 0.07f, 1});
    // The dark trough leaves 5 columns free at either end and 9 rows above and below.
    canvas.FillRect(5, 9, BAR_WIDTH - 10, BAR_HEIGHT - 18, {0.02f, 0.02f, 0.02f, 1});
    canvas.Line(1, 1, BAR_WIDTH - 1, 1, 1.0f, {0.6f, 0.55f, 0.45f, 1});
    canvas.Line(1, BAR_HEIGHT - 1, BAR_WIDTH - 1, BAR_HEIGHT - 1, 1.0f, {0.6f, 0.55f, 0.45f, 1});
    return canvas;
}

Canvas BarFill()
{
    Canvas canvas(BAR_WIDTH, BAR_HEIGHT, {0, 0, 0, 1});
    canvas.VerticalGradient(0, 0, BAR_WIDTH, BAR_HEIGHT, {0.95f, 0.8f, 0.4f, 1}, {0.6f, 0.3f, 0.05f, 1});
    // Faint stripes every 12 columns, from 0 to 348.
    for (int x = 0; x < BAR_WIDTH; x += 12)
        canvas.Line(float(x), 0, float(x), BAR_HEIGHT, 1.0f, {0.4f, 0.2f, 0.05f, 0.4f});
    return canvas;
}

Canvas SliderBar()
{
    Canvas canvas(256, 16, {0, 0, 0, 1});
    canvas.VerticalGradient(0, 0, 256, 16, {0.15f, 0.15f, 0.15f, 1}, {0.35f, 0.33f, 0.3f, 1});
    canvas.FillRect(4, 6, 248, 4, {0.8f, 0.7f, 0.45f, 1});
    return canvas;
}

Canvas SliderKnob()
{
    Canvas canvas(32, 32, {0.1f, 0.1f, 0.1f, 1});
    canvas.FillCircle(16, 16, 13, {0.95f, 0.85f, 0.55f, 1});
    canvas.FillCircle(14, 13, 6, {1.0f, 0.97f, 0.85f, 0.6f});
    // Drawn last, on the disc's own radius, so the outline covers the edge of the disc.
    canvas.Ring(16, 16, 13, 1.5f, INK);
    return canvas;
}

Canvas DefaultThumbnail()
{
    Canvas canvas(320, 240, {0.12f, 0.12f, 0.12f, 1});
    canvas.VerticalGradient(0, 0, 320, 240, {0.2f, 0.22f, 0.25f, 1}, {0.08f, 0.08f, 0.09f, 1});
    GlyphRenderer renderer(SANS_FONT, 22);
    renderer.DrawCentred(canvas, 160, 128, "no picture", {0.7f, 0.7f, 0.7f, 1});
    return canvas;
}

} // namespace

// Writes the whole set even when a picture fails, and returns false if one did. For that, each
// write stands to the left of "&& ok"; with the operands swapped, the first failure would skip the
// writes after it.
bool BuildPictures(GameDirectory& directory)
{
    bool ok = WriteOpaque(directory, "game\\menu\\mainmenu_background.bmp", Background(4, 100));
    ok = WriteOpaque(directory, "game\\menu\\loadgame_background.bmp", Background(2, 101)) && ok;
    ok = WriteOpaque(directory, "game\\menu\\options_background.bmp", Background(6, 102)) && ok;
    ok = WriteOpaque(directory, "game\\menu\\credits_background.bmp", Background(9, 103)) && ok;
    for (int level = 1; level <= 10; ++level) {
        // Missions count from 1 and rows from 0. The seeds 201 to 210 give each mission its own
        // landscape even where the colours are alike.
        Canvas canvas = Landscape(MISSIONS[level - 1], 200 + level);
        Title(canvas, FormatString("Mission %d", level), 36, 60);
        // The file number has two digits, level01 to level10, whereas the title shows the plain
        // number.
        ok = WriteOpaque(directory, FormatString("game\\menu\\level%02d.bmp", level), canvas) && ok;
    }
    Canvas victory = Landscape(MISSIONS[4], 300);
    Title(victory, "Victory", 48, 80);
    // The panel of the scrolling lines, below the title.
    victory.FillRect(96, 96, WIDTH - 192, HEIGHT - 116, {0.0f, 0.0f, 0.0f, 0.45f});
    ok = WriteOpaque(directory, "game\\menu\\LevelWin.bmp", victory) && ok;
    ok = WriteOpaque(directory, "game\\menu\\LogoKestrane.bmp",
                     Logo("KESTRANE", "presents", {0.85f, 0.6f, 0.2f, 1}, true)) &&
         ok;
    ok = WriteOpaque(directory, "game\\menu\\LogoTolvern.bmp",
                     Logo("TOLVERN", "a game by the Tolvern studio", {0.4f, 0.6f, 0.8f, 1}, false)) &&
         ok;
    ok = WriteOpaque(directory, "game\\menu\\LogoGame.bmp", GameLogo()) && ok;
    ok = WriteOpaque(directory, "game\\menu\\slider1.bmp", SliderBar()) && ok;
    ok = WriteOpaque(directory, "game\\menu\\slider2.bmp", SliderKnob()) && ok;
    ok = WriteOpaque(directory, "game\\Menu\\defaultLoading.bmp", DefaultThumbnail()) && ok;
    ok = WriteOpaque(directory, "game\\menu\\preloadA.bmp", BarFrame()) && ok;
    return WriteOpaque(directory, "game\\menu\\preloadB.bmp", BarFill()) && ok;
}
