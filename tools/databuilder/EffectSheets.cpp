// Billboard pictures of the effects: explosion, dust and blood sheets (cells read row by row from the
// top left), fire and fog, the muzzle flash, the tracer streak, the power-up glow and the lens flares.
// Each cell is drawn by a function of its frame's progress and the point in the cell (-1 to 1).
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"

#include "engine/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{

using CellPainter = std::function<Paint(float t, float x, float y)>;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Frames 0 to frames - 1 with progress 0 to 1; cells past the last frame stay clear.
Canvas Sheet(int columns, int rows, int frames, int cellSize, const CellPainter& painter)
{
    Canvas canvas(columns * cellSize, rows * cellSize);
    for (int frame = 0; frame < frames; ++frame) {
        float t = frames > 1 ? float(frame) / (frames - 1) : 0.0f;
        int left = (frame % columns) * cellSize;
        int top = (frame / columns) * cellSize;
        for (int y = 0; y < cellSize; ++y)
            for (int x = 0; x < cellSize; ++x) {
                float px = (x + 0.5f) / cellSize * 2.0f - 1.0f;
                float py = (y + 0.5f) / cellSize * 2.0f - 1.0f;
                canvas.Set(left + x, top + y, painter(t, px, py));
            }
    }
    return canvas;
}

// A cloud that grows with t: noisy density inside a soft disc of the given radius.
float Cloud(float t, float x, float y, float radius, uint32_t seed)
{
    float d = std::hypot(x, y) / radius;
    float n = Noise::Fractal(x * 3.0f + t * 1.5f + 10.0f, y * 3.0f - t * 2.0f + 10.0f, seed);
    return Clamp01((1.0f - d) * 2.2f * (0.35f + n));
}

Paint FireColour(float heat, float alpha)
{
    heat = Clamp01(heat);
    Paint smoke{0.22f, 0.2f, 0.19f, alpha};
    Paint ember{0.75f, 0.18f, 0.04f, alpha};
    Paint flame{1.0f, 0.62f, 0.15f, alpha};
    Paint core{1.0f, 0.97f, 0.8f, alpha};
    if (heat < 0.33f)
        return Mix(smoke, ember, heat / 0.33f);
    if (heat < 0.66f)
        return Mix(ember, flame, (heat - 0.33f) / 0.33f);
    return Mix(flame, core, (heat - 0.66f) / 0.34f);
}

Paint FireBall(float t, float x, float y)
{
    float density = Cloud(t, x, y, 0.35f + 0.6f * std::sqrt(t), 11);
    float heat = (1.0f - t * 1.3f) + density * 0.4f;
    return FireColour(heat, density * Clamp01(1.2f - t));
}

Paint GroundBurst(float t, float x, float y)
{
    float stretch = 1.0f + t; // the dirt is thrown up, so the cloud reaches higher than wide
    float density = Cloud(t, x * 1.3f, (y - 0.3f) / stretch + 0.3f, 0.3f + 0.6f * std::sqrt(t), 23);
    Paint dirt = Mix({0.45f, 0.32f, 0.18f, 1.0f}, {0.3f, 0.26f, 0.22f, 1.0f}, t);
    float flash = Clamp01(0.4f - t) * 2.5f * density;
    Paint paint = Mix(dirt, {1.0f, 0.7f, 0.3f, 1.0f}, flash);
    paint.a = density * Clamp01(1.15f - t);
    return paint;
}

// Bright rays and sparks on black; the picture is its own mask.
Paint Flash(float t, float x, float y)
{
    float d = std::hypot(x, y);
    float angle = std::atan2(y, x);
    float rays = std::pow(Clamp01(std::fabs(std::sin(angle * 5.0f + 0.7f))), 8.0f);
    float reach = 0.2f + 0.8f * t;
    float glow = Clamp01(1.0f - d / reach) * (1.0f - t);
    float sparks = rays * Clamp01(1.0f - std::fabs(d - reach * 0.8f) * 6.0f) * (1.0f - t);
    float intensity = Clamp01(glow * 1.5f + sparks);
    return {1.0f, 0.85f - 0.3f * t, 0.5f - 0.4f * t, intensity};
}

Paint DustPuff(float t, float x, float y)
{
    float density = Cloud(t, x, y, 0.3f + 0.65f * t, 37);
    return {0.62f, 0.55f, 0.45f, density * 0.8f * Clamp01(1.1f - t)};
}

// Droplets flying outwards, thinning as they go.
Paint BloodSpray(float t, float x, float y)
{
    float d = std::hypot(x, y);
    float n = Noise::Fractal(x * 6.0f + 3.0f, y * 6.0f + 3.0f, 51);
    float spread = 0.25f + 0.7f * t;
    float density = Clamp01((n - 0.45f - d / spread * 0.3f) * 6.0f) * Clamp01(1.0f - d / spread);
    return {0.5f, 0.02f, 0.02f, density * Clamp01(1.1f - t * 0.8f)};
}

// A flame tongue: narrow at the top, flickering as the noise rises through it.
Paint Flame(float t, float x, float y)
{
    float height = (1.0f - y) * 0.5f; // 0 at the bottom, 1 at the top
    float width = 0.55f * (1.0f - height) + 0.05f;
    float n = Noise::Fractal(x * 2.5f + 7.0f, y * 2.0f + t * 6.0f, 61);
    float body = Clamp01((width - std::fabs(x + (n - 0.5f) * 0.4f * height)) * 6.0f);
    float density = body * Clamp01((n + 0.4f - height) * 2.0f);
    Paint paint = Mix({1.0f, 0.85f, 0.4f, 1.0f}, {0.85f, 0.2f, 0.02f, 1.0f}, height);
    paint.a = density;
    return paint;
}

Paint Fog(float, float x, float y)
{
    float density = Cloud(0.0f, x, y, 0.95f, 71);
    return {0.8f, 0.8f, 0.82f, density * 0.6f};
}

// A star of light around a white core.
Paint MuzzleFlash(float, float x, float y)
{
    float d = std::hypot(x, y);
    float angle = std::atan2(y, x);
    float spikes = std::pow(Clamp01(std::cos(angle * 3.0f)), 6.0f) * Clamp01(1.0f - d);
    float core = Clamp01(1.0f - d * 2.5f);
    Paint paint = Mix({1.0f, 0.55f, 0.1f, 1.0f}, {1.0f, 0.95f, 0.75f, 1.0f}, core);
    paint.a = Clamp01(core * 1.5f + spikes);
    return paint;
}

// Across the streak u, along it v: bright in the middle, growing from the tail to the head.
Paint Tracer(float, float x, float y)
{
    float across = Clamp01(1.0f - std::fabs(x));
    float along = Clamp01((y + 1.0f) * 0.5f);
    return {1.0f, 0.9f, 0.6f, across * across * along};
}

Paint PuffGlow(float, float x, float y)
{
    float density = Cloud(0.3f, x, y, 0.9f, 81);
    return {0.85f, 0.85f, 0.85f, density};
}

Paint PowerUpGlow(float, float x, float y)
{
    float d = std::hypot(x, y);
    return {1.0f, 0.95f, 0.6f, std::pow(Clamp01(1.0f - d), 2.0f)};
}

// The flare images: a glow, a ring, a hexagon, a small star and a halo.
Paint LensFlare(int type, float x, float y)
{
    float d = std::hypot(x, y);
    float intensity = 0.0f;
    switch (type) {
    case 0:
        intensity = std::pow(Clamp01(1.0f - d), 3.0f);
        break;
    case 1:
        intensity = Clamp01(1.0f - std::fabs(d - 0.75f) * 8.0f) * 0.8f;
        break;
    case 2: {
        float angle = std::atan2(y, x);
        float edge = std::cos(PI / 6) / std::cos(std::fmod(std::fabs(angle), PI / 3) - PI / 6);
        intensity = Clamp01((edge * 0.8f - d) * 6.0f) * 0.5f;
        break;
    }
    case 3:
        intensity = Clamp01(1.0f - d * 3.0f) +
                    std::pow(Clamp01(1.0f - std::fabs(x) * 12.0f), 2.0f) * Clamp01(1.0f - d) +
                    std::pow(Clamp01(1.0f - std::fabs(y) * 12.0f), 2.0f) * Clamp01(1.0f - d);
        break;
    default:
        intensity = Clamp01(1.0f - std::fabs(d - 0.5f) * 2.5f) * 0.4f;
        break;
    }
    Paint tints[5] = {{1.0f, 0.95f, 0.85f, 1},
                      {0.6f, 0.8f, 1.0f, 1},
                      {0.7f, 1.0f, 0.7f, 1},
                      {1.0f, 1.0f, 1.0f, 1},
                      {1.0f, 0.7f, 0.5f, 1}};
    Paint paint = tints[type];
    paint.a = Clamp01(intensity);
    return paint;
}

bool WriteSheets(GameDirectory& directory, const String& misc)
{
    String explosions = misc + "\\Explosions\\";
    bool ok = WriteMasked(directory, explosions + "explo_panzer.bmp", Sheet(8, 8, 56, 64, FireBall));
    ok = WriteMasked(directory, explosions + "dust.bmp", Sheet(4, 4, 16, 64, DustPuff)) && ok;
    ok = WriteGlow(directory, explosions + "bazooka_partikel.bmp", Sheet(1, 1, 1, 64, PuffGlow)) && ok;
    ok = WriteMasked(directory, explosions + "blood.bmp", Sheet(4, 4, 16, 64, BloodSpray)) && ok;
    ok = WriteMasked(directory, explosions + "explo_ground.bmp", Sheet(8, 8, 56, 64, GroundBurst)) && ok;
    ok = WriteGlow(directory, explosions + "explo_effekt.bmp", Sheet(8, 8, 56, 64, Flash)) && ok;
    // The fire's mask does not follow the naming convention.
    Canvas fire = Sheet(4, 8, 20, 64, Flame);
    ok = WriteOpaque(directory, explosions + "feuer_uv.bmp", fire) && ok;
    ok = WriteMask(directory, explosions + "feuer_alpha_uv.bmp", fire) && ok;
    ok = WriteMasked(directory, explosions + "tf_uv.bmp", Sheet(1, 1, 1, 128, Fog)) && ok;
    ok = WriteMasked(directory, misc + "\\GunFire\\Gun_Fire.bmp", Sheet(1, 1, 1, 128, MuzzleFlash)) && ok;
    ok = WriteMasked(directory, misc + "\\tracers\\tracer.bmp", Sheet(1, 1, 1, 32, Tracer)) && ok;
    ok = WriteGlow(directory, misc + "\\billboards\\powerup.bmp", Sheet(1, 1, 1, 64, PowerUpGlow)) && ok;
    return ok;
}

} // namespace

bool BuildEffectSheets(GameDirectory& directory)
{
    bool ok = true;
    for (const char* quality : QUALITY_NAMES) {
        ok = WriteSheets(directory, String("game\\Misc\\") + quality) && ok;
        String flares = String("game\\Lensflares\\textures") + quality + "\\";
        for (int type = 0; type < 5; ++type) {
            CellPainter painter = [type](float, float x, float y) { return LensFlare(type, x, y); };
            ok =
                WriteGlow(directory, flares + FormatString("flare_%02d.bmp", type + 1), Sheet(1, 1, 1, 128, painter)) &&
                ok;
        }
    }
    // Preloaded by the projectiles from the project folder itself, without mask.
    return WriteGlow(directory, "game\\Explosions\\dust.bmp", Sheet(4, 4, 16, 64, DustPuff)) && ok;
}
