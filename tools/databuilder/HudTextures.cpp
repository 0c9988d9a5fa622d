// The heads-up display: three 512 x 512 atlases (on foot, tank, car) that share every element but the
// health display, the sniper scope and the explosion overlay. Elements sit at the texel rectangles the
// display draws from; they are drawn light, since the display tints them.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/GlyphRenderer.h"
#include "tools/databuilder/PictureFiles.h"

#include "engine/MathConstants.h"
#include "game/GameSettings.h"

#include <cmath>

namespace
{

constexpr int ATLAS_SIZE = 512;
const Paint WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const Paint SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
const Paint BACKDROP{0.08f, 0.09f, 0.08f, 0.55f};

struct Rect {
    float x, y, w, h;
};

// By player weapon: each icon cell is (column, row) of 170 x 64 texels from y 112.
const int ICON_CELLS[PLAYER_WEAPON_COUNT][2] = {{1, 0}, {2, 0}, {0, 0}, {0, 3}, {0, 1}, {0, 4}, {0, 5},
                                                {0, 2}, {2, 1}, {1, 1}, {1, 3}, {2, 2}, {1, 2}, {1, 4}};

// Four arms around (16, 16), each from 5 to 13 texels out, leaving a gap about the dot in the
// middle.
void DrawCrosshair(Canvas& canvas)
{
    const float c = 16.0f;
    // The dark pass is twice as thick and comes first, so the white arms keep a dark edge of one
    // texel on either side and stay visible on a bright scene.
    for (int pass = 0; pass < 2; ++pass) {
        float thickness = pass == 0 ? 4.0f : 2.0f;
        const Paint& paint = pass == 0 ? SHADOW : WHITE;
        canvas.Line(c, c - 13, c, c - 5, thickness, paint);
        canvas.Line(c, c + 5, c, c + 13, thickness, paint);
        canvas.Line(c - 13, c, c - 5, c, thickness, paint);
        canvas.Line(c + 5, c, c + 13, c, thickness, paint);
    }
    canvas.FillCircle(c, c, 1.2f, WHITE);
}

void DrawAmmoPanel(Canvas& canvas)
{
    Rect r{48, 5, 70, 52};
    canvas.FillRect(r.x + 1, r.y + 1, r.w - 2, r.h - 2, BACKDROP);
    canvas.Line(r.x + 2, r.y + 2, r.x + r.w - 2, r.y + 2, 1.5f, {1.0f, 1.0f, 1.0f, 0.5f});
    // Three cartridges 8 texels apart and 5 wide, at x 56, 64 and 72; the triangle on top of each
    // case is the bullet.
    for (int i = 0; i < 3; ++i) {
        float x = r.x + 8 + i * 8;
        canvas.FillRect(x, r.y + 22, 5, 22, {0.85f, 0.65f, 0.25f, 1.0f});
        canvas.FillPolygon({x, r.y + 22, x + 5, r.y + 22, x + 2.5f, r.y + 12}, {0.75f, 0.55f, 0.35f, 1.0f});
    }
}

// An arrow in the upper half of its rectangle only: the tip is at y 4 and the shaft ends at y 51,
// the middle of the height.
void DrawHeadingStrip(Canvas& canvas)
{
    Rect r{127, 2, 20, 98};
    float cx = r.x + r.w / 2;
    canvas.Line(cx, r.y + 14, cx, r.y + r.h / 2, 2.0f, {1.0f, 1.0f, 1.0f, 0.8f});
    canvas.FillPolygon({cx - 7, r.y + 16, cx + 7, r.y + 16, cx, r.y + 2}, {1.0f, 0.85f, 0.3f, 1.0f});
}

void DrawCompassRose(Canvas& canvas)
{
    // The middle of a 98 x 98 rectangle at (166, 2), which is (215, 51).
    const float cx = 166 + 49, cy = 2 + 49, radius = 47;
    canvas.FillCircle(cx, cy, radius, BACKDROP);
    canvas.Ring(cx, cy, radius - 2, 2.5f, {1.0f, 1.0f, 1.0f, 0.85f});
    for (int i = 0; i < 12; ++i) {
        // Angles run clockwise from the top, hence sine for x and minus cosine for y, as y grows
        // downwards: i = 3 is 90 degrees and lies to the right, where the E goes. Every third tick
        // is 11 texels long, the others 5.
        float a = i * PI / 6;
        float inner = i % 3 == 0 ? radius - 14 : radius - 8;
        canvas.Line(cx + std::sin(a) * inner, cy - std::cos(a) * inner, cx + std::sin(a) * (radius - 3),
                    cy - std::cos(a) * (radius - 3), 1.5f, WHITE);
    }
    GlyphRenderer letters(SANS_BOLD_FONT, 13);
    const char* names[4] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        float a = i * PI / 2;
        Paint paint = i == 0 ? Paint{1.0f, 0.35f, 0.25f, 1.0f} : WHITE;
        // DrawCentred centres the letter across only; the 5 added to the baseline moves it down so
        // that it sits about its point on the circle of 24 texels.
        letters.DrawCentred(canvas, int(cx + std::sin(a) * 24), int(cy - std::cos(a) * 24 + 5), names[i], paint);
    }
}

void DrawWaypointMark(Canvas& canvas)
{
    Rect r{400, 317, 40, 43};
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // The dark diamond is drawn first and the yellow one, a few texels smaller, over it, which
    // leaves a dark border.
    canvas.FillPolygon({cx, r.y + 2, r.x + r.w - 3, cy, cx, r.y + r.h - 2, r.x + 3, cy}, SHADOW);
    canvas.FillPolygon({cx, r.y + 6, r.x + r.w - 8, cy, cx, r.y + r.h - 6, r.x + 8, cy}, {1.0f, 0.8f, 0.2f, 1.0f});
}

// An arc of the ring around the compass, as seen from below its centre.
void DrawHitMarker(Canvas& canvas)
{
    // The arc's centre (423, 371) lies 12 texels above the rectangle, so only the lower part of
    // the circle falls inside.
    Rect r{371, 383, 104, 38};
    float cx = r.x + r.w / 2, cy = r.y - 31 + 19;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::hypot(dx, dy);
            // Measured from straight down, since dx comes first and y grows downwards; the
            // absolute value makes both halves alike.
            float angle = std::fabs(std::atan2(dx, dy));
            // Full strength at 44 texels from the centre, fading to nothing at 37 and 51.
            float band = std::fmax(0.0f, 1.0f - std::fabs(d - 44.0f) / 7.0f);
            // The ends fade as well: full up to 0.55 radians from the middle of the arc, (0.8 -
            // 0.55) * 4 = 1, and gone at 0.8.
            float ends = std::fmax(0.0f, std::fmin(1.0f, (0.8f - angle) * 4.0f));
            canvas.Blend(x, y, WHITE, band * ends);
        }
}

// The inset pulls every edge in by that many texels. At a width of 71 half the bar's thickness is
// 15.62, and 13.62 with an inset of 2. An inset must stay well below these sizes or the rectangles
// turn negative.
void DrawCross(Canvas& canvas, Rect r, const Paint& paint, float inset)
{
    float arm = r.w * 0.22f - inset;
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    canvas.FillRect(cx - arm, r.y + 8 + inset, 2 * arm, r.h - 16 - 2 * inset, paint);
    canvas.FillRect(r.x + 8 + inset, cy - arm, r.w - 16 - 2 * inset, 2 * arm, paint);
}

// The turret's lower edge stays at 0.58 of the height whatever the inset, so its filling reaches
// down to about the hull's instead of leaving a broad outline between them. The barrel's left end
// is not inset either and overlaps the turret.
void DrawTank(Canvas& canvas, Rect r, const Paint& paint, float inset)
{
    canvas.FillRect(r.x + 6 + inset, r.y + r.h * 0.55f + inset, r.w - 12 - 2 * inset, r.h * 0.3f - 2 * inset, paint);
    canvas.FillRect(r.x + r.w * 0.3f + inset, r.y + r.h * 0.3f + inset, r.w * 0.35f - 2 * inset, r.h * 0.28f - inset,
                    paint);
    canvas.FillRect(r.x + r.w * 0.62f, r.y + r.h * 0.38f + inset, r.w * 0.33f - inset, 6 - inset, paint);
}

void DrawCar(Canvas& canvas, Rect r, const Paint& paint, float inset)
{
    canvas.FillRect(r.x + 6 + inset, r.y + r.h * 0.45f + inset, r.w - 12 - 2 * inset, r.h * 0.3f - 2 * inset, paint);
    canvas.FillPolygon({r.x + r.w * 0.3f, r.y + r.h * 0.45f, r.x + r.w * 0.38f, r.y + r.h * 0.2f + inset,
                        r.x + r.w * 0.7f, r.y + r.h * 0.2f + inset, r.x + r.w * 0.8f, r.y + r.h * 0.45f},
                       paint);
    for (float wx : {0.25f, 0.75f})
        canvas.FillCircle(r.x + r.w * wx, r.y + r.h * 0.78f, r.h * 0.14f - inset, paint);
}

using Silhouette = void (*)(Canvas&, Rect, const Paint&, float);

// The panel is the outline on a dark ground; the bar, drawn over it and emptied from the top, the filling.
void DrawHealth(Canvas& canvas, Rect panel, Rect bar, Silhouette shape)
{
    // The order makes the outline: the white shape at full size, then the dark one 2 texels
    // smaller, which leaves a white rim. The bar takes the same inset, and both rectangles must be
    // of equal size, so that the red filling fits the dark interior when it is laid over the
    // panel.
    canvas.FillRect(panel.x + 1, panel.y + 1, panel.w - 2, panel.h - 2, BACKDROP);
    shape(canvas, panel, WHITE, 0.0f);
    shape(canvas, panel, {0.1f, 0.1f, 0.1f, 1.0f}, 2.0f);
    shape(canvas, bar, {0.85f, 0.12f, 0.1f, 1.0f}, 2.0f);
}

// The ranges depend on the order of the player's weapons, the same index that picks the icon cell
// and the name; reordering the weapons means changing them here too. An index above 12 gets the
// tube. Coordinates are texels from the cell's upper left corner and must stay within 170 x 64.
void DrawWeaponShape(Canvas& canvas, float x, float y, int weapon, const Paint& paint)
{
    if (weapon <= 2) { // pistols
        canvas.FillRect(x + 40, y + 18, 60, 12, paint);
        canvas.FillPolygon({x + 44, y + 28, x + 60, y + 28, x + 54, y + 52, x + 40, y + 50}, paint);
    } else if (weapon <= 5) { // rifles
        canvas.FillRect(x + 20, y + 24, 140, 6, paint);
        canvas.FillPolygon({x + 8, y + 26, x + 60, y + 26, x + 60, y + 36, x + 8, y + 44}, paint);
    } else if (weapon <= 8) { // submachine guns
        canvas.FillRect(x + 30, y + 20, 110, 10, paint);
        canvas.FillRect(x + 80, y + 30, 8, 22, paint);
        canvas.FillPolygon({x + 14, y + 22, x + 40, y + 22, x + 40, y + 32, x + 14, y + 40}, paint);
    } else if (weapon <= 10) { // machine guns
        canvas.FillRect(x + 20, y + 20, 140, 10, paint);
        canvas.FillRect(x + 70, y + 12, 26, 8, paint);
        canvas.Line(x + 120, y + 30, x + 110, y + 52, 3.0f, paint);
        canvas.Line(x + 120, y + 30, x + 130, y + 52, 3.0f, paint);
        canvas.FillPolygon({x + 6, y + 22, x + 30, y + 22, x + 30, y + 32, x + 6, y + 40}, paint);
    } else if (weapon == 11) { // round grenade
        canvas.FillCircle(x + 70, y + 34, 16, paint);
        canvas.FillRect(x + 64, y + 12, 12, 8, paint);
    } else if (weapon == 12) { // stick grenade
        canvas.FillRect(x + 40, y + 28, 60, 8, paint);
        canvas.FillRect(x + 100, y + 20, 26, 24, paint);
    } else { // launcher tube
        canvas.FillRect(x + 10, y + 22, 150, 14, paint);
        canvas.FillRect(x + 70, y + 36, 8, 14, paint);
    }
}

void DrawWeaponIcons(Canvas& canvas)
{
    GlyphRenderer label(SANS_FONT, 11);
    for (int weapon = 0; weapon < PLAYER_WEAPON_COUNT; ++weapon) {
        // Cell (1, 4) of the last weapon starts at (170, 368). Column 2 may be used in rows 0 to 2
        // only: the waypoint mark lies in its row 3 and the hit marker in its row 4.
        float x = ICON_CELLS[weapon][0] * 170.0f;
        float y = ICON_CELLS[weapon][1] * 64.0f + 112.0f;
        canvas.FillRect(x + 2, y + 2, 166, 60, {0.05f, 0.05f, 0.05f, 0.35f});
        // The shadow is the same shape one texel to the right and down, so it must be drawn before
        // the icon.
        DrawWeaponShape(canvas, x + 1, y + 1, weapon, SHADOW);
        DrawWeaponShape(canvas, x, y, weapon, {0.92f, 0.92f, 0.88f, 1.0f});
        label.DrawText(canvas, int(x) + 6, int(y) + 60, PLAYER_WEAPON_NAMES[weapon], WHITE);
    }
}

Canvas Atlas(int type)
{
    Canvas canvas(ATLAS_SIZE, ATLAS_SIZE);
    DrawCrosshair(canvas);
    DrawAmmoPanel(canvas);
    DrawHeadingStrip(canvas);
    DrawCompassRose(canvas);
    DrawWaypointMark(canvas);
    DrawHitMarker(canvas);
    DrawWeaponIcons(canvas);
    // Any type other than 1 or 2 gets the car. There the panel is on the left and the bar on the
    // right, the reverse of the other two.
    if (type == 1)
        DrawHealth(canvas, {418, 11, 71, 70}, {290, 11, 71, 70}, DrawCross);
    else if (type == 2)
        DrawHealth(canvas, {392, 13, 118, 59}, {266, 13, 118, 59}, DrawTank);
    else
        DrawHealth(canvas, {267, 17, 118, 57}, {391, 17, 118, 57}, DrawCar);
    return canvas;
}

// Multiplied over the screen: white inside the lens, black around it, with a thin reticle. The scope
// fills the top three quarters of the image.
Canvas SniperScope()
{
    // Starts opaque black, which blots out the screen when multiplied; only the circle lets it
    // through.
    Canvas canvas(ATLAS_SIZE, ATLAS_SIZE, {0.0f, 0.0f, 0.0f, 1.0f});
    // The middle of the top 384 rows; the radius of 180 leaves 12 texels above and below the lens.
    const float cx = 256, cy = 192, radius = 180;
    canvas.FillCircle(cx, cy, radius, {1.0f, 1.0f, 1.0f, 1.0f});
    canvas.Ring(cx, cy, radius - 6, 10.0f, {0.3f, 0.3f, 0.3f, 0.6f});
    const Paint reticle{0.0f, 0.0f, 0.0f, 1.0f};
    // The heavy bars from the left, the right and below stop 20 texels short of the centre, where
    // thin lines take over so that the target is not covered.
    canvas.Line(cx - radius, cy, cx - 20, cy, 2.0f, reticle);
    canvas.Line(cx + 20, cy, cx + radius, cy, 2.0f, reticle);
    canvas.Line(cx, cy + 20, cx, cy + radius, 2.0f, reticle);
    canvas.Line(cx, cy - radius, cx, cy - 20, 1.0f, reticle);
    canvas.Line(cx - 20, cy, cx + 20, cy, 1.0f, reticle);
    // Marks at 30, 50, 70 and 90 texels below the centre.
    for (int i = 1; i <= 4; ++i)
        canvas.Line(cx - 6, cy + 20 * i + 10, cx + 6, cy + 20 * i + 10, 1.0f, reticle);
    return canvas;
}

// Added over the screen after a blast near by: a warm white that is brightest in the middle.
Canvas ExplosionOverlay()
{
    // Black adds nothing to the screen, so only the glow brightens it.
    Canvas canvas(256, 256, {0.0f, 0.0f, 0.0f, 1.0f});
    canvas.Glow(128, 128, 190, {1.0f, 0.93f, 0.8f, 1.0f}, 0.6f);
    return canvas;
}

} // namespace

// The pictures are drawn once and written unchanged for every quality. Each write stands before
// "&& ok", so one failure is remembered but does not keep the remaining files from being written.
bool BuildHudTextures(GameDirectory& directory)
{
    bool ok = true;
    Canvas atlases[3] = {Atlas(1), Atlas(2), Atlas(3)};
    Canvas scope = SniperScope();
    Canvas overlay = ExplosionOverlay();
    for (const char* quality : QUALITY_NAMES) {
        String folder = String("game\\misc\\") + quality;
        for (int type = 1; type <= 3; ++type)
            ok = WriteMasked(directory, folder + FormatString("\\hud\\hud%d.bmp", type), atlases[type - 1]) && ok;
        ok = WriteOpaque(directory, folder + "\\hud\\sniper.bmp", scope) && ok;
        ok = WriteOpaque(directory, folder + "\\explosions\\explo_overlay.bmp", overlay) && ok;
    }
    return ok;
}
