// The level's trees "objects\Baeume.dff": each tree three upright quads crossed at its trunk, cut out by
// the alpha test from "baum.bmp" and its mask, a broad-leaved tree in the left half and a fir in the
// right. The normals point up, so that every quad of a tree takes the same light.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/LevelModels.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/Village.h"

#include "engine/MathConstants.h"
#include "platform/gfx/Clump.h"

#include <cmath>
#include <memory>

namespace
{

const char* const TREE_TEXTURE = "baum.bmp";
const char* const TREE_MASK = "baum_alpha.bmp";
constexpr float SINK = 0.3f; // trunks start below the ground, for slopes

const Paint CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

Paint Leaves(float u, float v, uint32_t seed, const Paint& dark, const Paint& light)
{
    float n = Noise::Fractal(u * 30.0f, v * 30.0f, seed, 3);
    float lit = std::fmax(0.0f, std::fmin(1.0f, (0.75f - v) * 1.2f + n - 0.5f));
    return Mix(dark, light, lit);
}

Paint Bark(float v, const Foliage& foliage)
{
    const Paint& b = foliage.bark;
    return Mix(b, {b.r * 1.45f, b.g * 1.55f, b.b * 1.6f, 1}, v);
}

// In its half of the texture, x runs from -0.25 to 0.25 in units of the texture's height.
Paint BroadLeaved(float x, float v, const Foliage& foliage)
{
    float r = std::hypot(x / 0.95f, v - 0.36f);
    float edge = 0.23f + 0.05f * Noise::Fractal(std::atan2(v - 0.36f, x) * 3.0f + 10.0f, r * 8.0f, 801, 3);
    if (r < edge && Noise::Fractal(x * 60.0f + 5.0f, v * 60.0f, 802, 2) > 0.22f)
        return Leaves(x, v, 803, foliage.leafDark, foliage.leafLight);
    if (std::fabs(x) < 0.02f + 0.01f * v && v > 0.5f)
        return Bark(v, foliage);
    return CLEAR;
}

Paint Fir(float x, float v, const Foliage& foliage)
{
    if (v > 0.04f && v < 0.86f) {
        float layer = (v * 7.0f) - std::floor(v * 7.0f);
        float width = 0.235f * (v - 0.04f) / 0.82f * (0.65f + 0.35f * layer);
        if (std::fabs(x) < width && Noise::Fractal(x * 70.0f, v * 70.0f + 3.0f, 811, 2) > 0.2f)
            return Leaves(x, v, 812, foliage.firDark, foliage.firLight);
    }
    if (std::fabs(x) < 0.018f && v > 0.8f)
        return Bark(v, foliage);
    return CLEAR;
}

Paint TreeTexel(float u, float v, const Foliage& foliage)
{
    return u < 0.5f ? BroadLeaved(u - 0.25f, v, foliage) : Fir(u - 0.75f, v, foliage);
}

// Three quads through the trunk, each as wide as half the tree's height.
void AddTree(Mesh& mesh, const gfx::Vector& foot, float height, bool fir, float turn)
{
    UvRect uv = fir ? UvRect{0.5f, 0.0f, 1.0f, 1.0f} : UvRect{0.0f, 0.0f, 0.5f, 1.0f};
    gfx::Vector base = foot - gfx::Vector{0.0f, SINK, 0.0f};
    size_t first = mesh.vertices.size();
    for (int i = 0; i < 3; ++i) {
        float angle = turn + float(i) * PI / 3.0f;
        gfx::Vector across{std::cos(angle) * height * 0.25f, 0.0f, std::sin(angle) * height * 0.25f};
        mesh.Quad(base - across, across * 2.0f, {0.0f, height + SINK, 0.0f}, uv);
    }
    for (size_t k = first; k < mesh.vertices.size(); ++k)
        mesh.vertices[k].normal = {0.0f, 1.0f, 0.0f};
}

} // namespace

const Foliage SUMMER_FOLIAGE{{0.10f, 0.22f, 0.06f, 1}, {0.30f, 0.48f, 0.14f, 1}, {0.05f, 0.16f, 0.08f, 1},
                             {0.16f, 0.32f, 0.16f, 1}, {0.22f, 0.16f, 0.11f, 1}, 0.45f};

bool WriteTrees(GameDirectory& directory, const String& levelFolder, const std::vector<gfx::Vector>& feet,
                const Foliage& foliage)
{
    bool ok = LevelTextures::WriteTo(
        directory, levelFolder, TREE_TEXTURE, [&foliage](float u, float v) { return TreeTexel(u, v, foliage); }, true);
    Mesh mesh;
    mesh.prelit = 0xff181818;
    Noise noise(901);
    for (const gfx::Vector& foot : feet) {
        bool fir = noise.Next() < foliage.firShare;
        float height = fir ? 10.0f + 6.0f * noise.Next() : 7.0f + 5.0f * noise.Next();
        AddTree(mesh, foot, height, fir, noise.Next() * PI);
    }
    std::unique_ptr<gfx::Clump> trees(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(TREE_TEXTURE, TREE_MASK)})));
    return WriteClump(directory, levelFolder + "objects\\Baeume.dff", *trees) && ok;
}

bool BuildTrees(GameDirectory& directory)
{
    return WriteTrees(directory, LevelTextures::LEVEL_FOLDER, Village::Trees(), SUMMER_FOLIAGE);
}
