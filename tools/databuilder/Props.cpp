// The static props the level settings place: "items\objects\" Panzersperre (an anti-tank hedgehog of three
// crossed steel beams), Stacheldrahtsperre (barbed wire on two wooden trestles), scheune (a barn), schranke
// (a road barrier: two posts and a striped bar) and mauer (a stretch of stone wall). Their textures go into
// "items\texturesHigh\" and "items\texturesLow\". Each model stands on its origin, its length along z.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/PropTextures.h"

#include "platform/gfx/Clump.h"

#include <cmath>
#include <memory>

namespace
{

const int TEXTURE_SIZES[2] = {128, 64}; // by quality

using PropTextures::PLANKS;
using PropTextures::STEEL;
using PropTextures::TIMBER;
const char* const THATCH = "scheunendach.bmp";
const char* const STRIPES = "schranke.bmp";
const char* const MASONRY = "mauer.bmp";

Paint RustySteel(float u, float v)
{
    float rust = Noise::Tiled(u * 8.0f, v * 8.0f, 8, 1201, 4);
    return Mix({0.22f, 0.22f, 0.24f, 1}, {0.42f, 0.22f, 0.10f, 1}, std::fmin(1.0f, rust * rust * 1.6f));
}

Paint Timber(float u, float v)
{
    float grain = Noise::Tiled(u * 3.0f, v * 30.0f, 3, 1202, 3);
    return Mix({0.25f, 0.18f, 0.11f, 1}, {0.40f, 0.30f, 0.19f, 1}, grain);
}

// Upright boards with dark gaps.
Paint Planks(float u, float v)
{
    float board = u * 8.0f - std::floor(u * 8.0f);
    float grain = Noise::Tiled(u * 8.0f, v * 24.0f, 8, 1203, 3);
    Paint wood = Mix({0.30f, 0.21f, 0.13f, 1}, {0.46f, 0.34f, 0.21f, 1}, grain);
    return board < 0.06f ? Mix(wood, {0.08f, 0.06f, 0.04f, 1}, 0.8f) : wood;
}

Paint Shingles(float u, float v)
{
    float row = v * 10.0f - std::floor(v * 10.0f);
    float n = Noise::Tiled(u * 16.0f, v * 10.0f, 16, 1204, 2);
    return Mix({0.20f, 0.12f, 0.09f, 1}, {0.36f, 0.20f, 0.14f, 1}, n * (0.6f + 0.4f * row));
}

// Red and white bands across the bar.
Paint Stripes(float u, float /*v*/)
{
    return int(std::floor(u * 6.0f)) % 2 == 0 ? Paint{0.75f, 0.08f, 0.06f, 1} : Paint{0.92f, 0.92f, 0.88f, 1};
}

// Courses of grey stones with mortar between them.
Paint Masonry(float u, float v)
{
    float course = v * 6.0f;
    float shift = int(std::floor(course)) % 2 == 0 ? 0.0f : 0.5f;
    float x = u * 4.0f + shift;
    bool mortar = course - std::floor(course) < 0.1f || x - std::floor(x) < 0.05f;
    float n = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 1205, 3);
    return mortar ? Paint{0.55f, 0.53f, 0.48f, 1} : Mix({0.36f, 0.35f, 0.33f, 1}, {0.52f, 0.50f, 0.46f, 1}, n);
}

bool WriteTextures(GameDirectory& directory)
{
    return PropTextures::Write(directory,
                               {{STEEL, RustySteel},
                                {TIMBER, Timber},
                                {PLANKS, Planks},
                                {THATCH, Shingles},
                                {STRIPES, Stripes},
                                {MASONRY, Masonry}},
                               TEXTURE_SIZES);
}

// A square beam of the given thickness from a to b.
void Beam(Mesh& mesh, const gfx::Vector& a, const gfx::Vector& b, float thickness)
{
    mesh.Cylinder(a, b, thickness * 0.7071f, 4);
}

std::unique_ptr<gfx::Clump> AntiTankObstacle()
{
    // Three beams through one point 0.8 above the ground, each tipped the other way.
    Mesh mesh;
    const gfx::Vector centre{0.0f, 0.8f, 0.0f};
    const gfx::Vector arms[3] = {{0.9f, 0.8f, 0.0f}, {-0.45f, 0.8f, 0.78f}, {-0.45f, 0.8f, -0.78f}};
    for (const gfx::Vector& arm : arms)
        Beam(mesh, centre - arm, centre + arm, 0.16f);
    return std::unique_ptr<gfx::Clump>(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(STEEL)})));
}

std::unique_ptr<gfx::Clump> Barbwire()
{
    // Two X trestles 3 apart, three strands of wire between them.
    Mesh mesh;
    for (float z : {-1.5f, 1.5f}) {
        Beam(mesh, {-0.6f, 0.0f, z}, {0.6f, 1.1f, z}, 0.08f);
        Beam(mesh, {0.6f, 0.0f, z}, {-0.6f, 1.1f, z}, 0.08f);
    }
    mesh.material = 1;
    for (float y : {0.35f, 0.65f, 0.95f})
        Beam(mesh, {0.0f, y, -1.6f}, {0.0f, y, 1.6f}, 0.015f);
    return std::unique_ptr<gfx::Clump>(
        SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(TIMBER), TexturedMaterial(STEEL)})));
}

std::unique_ptr<gfx::Clump> Barn()
{
    const float halfWidth = 3.0f;
    const float halfLength = 4.0f;
    const float eaves = 3.5f;
    const float ridge = 6.0f;
    Mesh mesh;
    mesh.Box({-halfWidth, 0.0f, -halfLength}, {halfWidth, eaves, halfLength}, {}, 0.25f);
    // The gables and the two roof faces, each turned outward.
    mesh.Triangle({-halfWidth, eaves, halfLength}, {halfWidth, eaves, halfLength}, {0.0f, ridge, halfLength});
    mesh.Triangle({halfWidth, eaves, -halfLength}, {-halfWidth, eaves, -halfLength}, {0.0f, ridge, -halfLength});
    mesh.material = 1;
    const float side = halfWidth + 0.4f;
    const float end = halfLength + 0.4f;
    const float low = eaves - 0.2f;
    mesh.Corners({-side, low, -end}, {-side, low, end}, {0.0f, ridge, end}, {0.0f, ridge, -end});
    mesh.Corners({side, low, end}, {side, low, -end}, {0.0f, ridge, -end}, {0.0f, ridge, end});
    return std::unique_ptr<gfx::Clump>(
        SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(PLANKS), TexturedMaterial(THATCH)})));
}

std::unique_ptr<gfx::Clump> RoadBarrier()
{
    Mesh mesh;
    mesh.material = 1;
    for (float z : {-1.6f, 1.6f})
        mesh.Box({-0.1f, 0.0f, z - 0.1f}, {0.1f, 1.0f, z + 0.1f});
    mesh.material = 0;
    mesh.Box({-0.06f, 0.85f, -2.0f}, {0.06f, 1.0f, 2.0f});
    return std::unique_ptr<gfx::Clump>(
        SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(STRIPES), TexturedMaterial(TIMBER)})));
}

std::unique_ptr<gfx::Clump> Wall()
{
    Mesh mesh;
    mesh.Box({-0.25f, 0.0f, -2.0f}, {0.25f, 1.4f, 2.0f}, {}, 0.5f);
    return std::unique_ptr<gfx::Clump>(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(MASONRY)})));
}

} // namespace

bool PropTextures::Write(GameDirectory& directory, const std::vector<Painted>& textures, const int sizes[2])
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String folder = String("game\\items\\textures") + QUALITY_NAMES[quality] + "\\";
        for (const Painted& texture : textures)
            ok = WriteTexels(directory, folder + texture.name, sizes[quality], texture.texel) && ok;
    }
    return ok;
}

bool BuildProps(GameDirectory& directory)
{
    const String folder = "game\\items\\objects\\";
    bool ok = WriteTextures(directory);
    ok = WriteClump(directory, folder + "Panzersperre.dff", *AntiTankObstacle()) && ok;
    ok = WriteClump(directory, folder + "Stacheldrahtsperre.dff", *Barbwire()) && ok;
    ok = WriteClump(directory, folder + "scheune.dff", *Barn()) && ok;
    ok = WriteClump(directory, folder + "schranke.dff", *RoadBarrier()) && ok;
    return WriteClump(directory, folder + "mauer.dff", *Wall()) && ok;
}
