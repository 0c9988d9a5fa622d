// The sky dome "objects\skydome.dff" and its texture "himmel.bmp": a dome of 200 units seen from inside,
// reaching a little below the horizon, prelit white so that it shows its texture unchanged. Most levels
// stand it up with a quarter turn about x, which brings its -z axis to the zenith; the tank level turns it
// only about its height, so its dome is written upright.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/LevelModels.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"

#include "engine/MathConstants.h"
#include "platform/gfx/Clump.h"

#include <cmath>
#include <memory>

namespace
{

const char* const SKY_TEXTURE = "himmel.bmp";
constexpr float RADIUS = 200.0f;
constexpr int SEGMENTS = 24;
constexpr int RINGS = 10;
constexpr float LOWEST = -20.0f; // degrees below the horizon
constexpr float HORIZON_V = 90.0f / (90.0f - LOWEST);
constexpr float DEGREES = PI / 180.0f;
constexpr float CLOUD_SCALE = 3.0f; // noise cells from the zenith to the horizon

// The clouds lie on the sky seen from below, a plane: noise taken in that plane runs on over the zenith
// and round the seam of u, where noise in u and v would gather into a star at the top.
float Clouds(float u, float v)
{
    float r = v / HORIZON_V * CLOUD_SCALE;
    float bearing = u * 2.0f * PI;
    return Noise::Fractal(r * std::cos(bearing) + 40.0f, r * std::sin(bearing) + 40.0f, 951, 5);
}

// u runs around the horizon, v from the zenith (0) through the horizon to the lowest ring (1).
Paint SkyTexel(float u, float v, const SkyLook& look)
{
    float height = std::fmax(0.0f, 1.0f - v / HORIZON_V);
    Paint sky = Mix(look.horizon, look.zenith, std::pow(height, 0.6f));
    float clouds = Clouds(u, v);
    float band = std::fmax(0.0f, 1.0f - std::fabs(height - 0.3f) * 2.5f);
    float threshold = 0.5f * (1.0f - look.cover);
    float cover = std::fmax(0.0f, clouds - threshold) * 2.5f * std::fmax(band, look.cover);
    sky = Mix(sky, look.clouds, std::fmin(1.0f, cover));
    return v > HORIZON_V ? Mix(sky, look.below, (v - HORIZON_V) / (1.0f - HORIZON_V)) : sky;
}

// The point at the given bearing and elevation, the zenith at -z.
gfx::Vector DomePoint(float bearing, float elevation)
{
    float flat = std::cos(elevation * DEGREES) * RADIUS;
    return {flat * std::cos(bearing * DEGREES), flat * std::sin(bearing * DEGREES),
            -std::sin(elevation * DEGREES) * RADIUS};
}

Mesh Dome(bool upright)
{
    Mesh mesh;
    mesh.prelit = 0xffffffff;
    for (int ring = 0; ring < RINGS; ++ring) {
        float top = 90.0f - (90.0f - LOWEST) * float(ring) / RINGS;
        float bottom = 90.0f - (90.0f - LOWEST) * float(ring + 1) / RINGS;
        for (int s = 0; s < SEGMENTS; ++s) {
            float b0 = 360.0f * float(s) / SEGMENTS;
            float b1 = 360.0f * float(s + 1) / SEGMENTS;
            gfx::Vector a = DomePoint(b0, bottom);
            gfx::Vector b = DomePoint(b1, bottom);
            gfx::Vector c = DomePoint(b1, top);
            gfx::Vector d = DomePoint(b0, top);
            UvRect uv{float(s) / SEGMENTS, float(ring) / RINGS, float(s + 1) / SEGMENTS, float(ring + 1) / RINGS};
            // The top ring meets in the zenith: triangles, each with its apex in the middle of its texture's
            // strip, so that no face shears the texture round the top.
            if (ring == 0)
                mesh.Triangle(a, b, c, uv);
            else
                mesh.Corners(a, b, c, d, uv);
        }
    }
    for (gfx::Vertex3D& vertex : mesh.vertices) {
        // The quarter turn about x the other levels give it at run time, made here.
        if (upright)
            vertex.position = {vertex.position.x, -vertex.position.z, vertex.position.y};
        vertex.normal = gfx::Normalize(vertex.position * -1.0f);
    }
    return mesh;
}

} // namespace

const SkyLook SUMMER_SKY{
    {0.30f, 0.48f, 0.78f, 1}, {0.78f, 0.84f, 0.90f, 1}, {0.96f, 0.96f, 0.95f, 1}, {0.70f, 0.74f, 0.72f, 1}, 0.0f};

bool WriteSkyDome(GameDirectory& directory, const String& levelFolder, const SkyLook& look, bool upright)
{
    bool ok = LevelTextures::WriteTo(directory, levelFolder, SKY_TEXTURE,
                                     [&look](float u, float v) { return SkyTexel(u, v, look); });
    std::unique_ptr<gfx::Clump> dome(SingleAtomicClump(GeometryOf(Dome(upright), {TexturedMaterial(SKY_TEXTURE)})));
    return WriteClump(directory, levelFolder + "objects\\skydome.dff", *dome) && ok;
}

bool BuildSkyDome(GameDirectory& directory)
{
    return WriteSkyDome(directory, LevelTextures::LEVEL_FOLDER, SUMMER_SKY, false);
}
