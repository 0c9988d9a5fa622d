// The models of the props that break or burst: four crates, the splinters a wooden crate bursts into with
// three ways of flying apart, the oil barrel whole and burst, and the three sizes of sandbag barrier; their
// textures for both qualities. Every solid has volume, so each can be the hull of a body.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/Skeleton.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"

#include <cmath>
#include <memory>

namespace
{

const char* const OBJECTS = "game\\items\\objects\\";
// Runs parallel to TEXTURE_SIZES: the same quality index picks the folder and the edge length.
const char* const QUALITY_FOLDERS[] = {"game\\items\\texturesLow\\", "game\\items\\texturesHigh\\"};
const int TEXTURE_SIZES[] = {64, 128};

// These names serve twice, for the texture files written and for the materials of the models, so
// both change together.
const char* const WOOD = "holzkiste.bmp";
const char* const DARK_WOOD = "holzkiste2.bmp";
const char* const METAL = "metallkiste.bmp";
const char* const BARREL = "oelfass.bmp";
const char* const BURNT = "oelfass_kaputt.bmp";
const char* const SACKING = "sandsack.bmp";

// The model's frames, its hierarchy and the animations' nodes are all sized from this count, plus
// one for the carrier.
constexpr int SPLINTER_COUNT = 32;
constexpr float GRAVITY = 9.8f;

Paint Planks(float u, float v, Paint colour, uint32_t seed)
{
    // The noise runs eight times faster across v than along u, which draws it out into grain.
    float grain = Noise::Tiled(u * 2.0f, v * 16.0f, 8, seed, 3);
    // Four boards per texture: a dark seam covers the first 6 percent of every quarter of v.
    float seam = std::fmod(v * 4.0f, 1.0f) < 0.06f ? 0.55f : 1.0f;
    float shade = (0.75f + 0.35f * grain) * seam;
    return {colour.r * shade, colour.g * shade, colour.b * shade, 1.0f};
}

Paint MetalTexel(float u, float v)
{
    float rust = Noise::Tiled(u * 6.0f, v * 6.0f, 6, 71, 4);
    float rim = (u < 0.05f || u > 0.95f || v < 0.05f || v > 0.95f) ? 0.7f : 1.0f;
    // Squaring keeps light rust faint and lets only heavy rust show: 0.5 mixes in 0.15 of the
    // brown, 1 mixes in 0.6.
    return Mix({0.32f * rim, 0.36f * rim, 0.3f * rim, 1.0f}, {0.45f, 0.25f, 0.12f, 1.0f}, rust * rust * 0.6f);
}

Paint BarrelTexel(float u, float v, bool burnt)
{
    float band = (std::fabs(v - 0.3f) < 0.03f || std::fabs(v - 0.7f) < 0.03f) ? 0.7f : 1.0f;
    float dirt = Noise::Tiled(u * 8.0f, v * 4.0f, 8, burnt ? 83 : 82, 4);
    // The burnt barrel ignores the band shading and has one even, sooty colour.
    Paint paint = burnt ? Paint{0.12f, 0.1f, 0.09f, 1.0f} : Paint{0.55f * band, 0.12f * band, 0.08f * band, 1.0f};
    return Mix(paint, {0.2f, 0.17f, 0.14f, 1.0f}, dirt * 0.5f);
}

Paint SackTexel(float u, float v)
{
    // The product of the sines lies between -1 and 1, so the weave varies from 0.7 to 1.
    float weave = 0.85f + 0.15f * std::sin(u * 160.0f) * std::sin(v * 160.0f);
    float stain = Noise::Tiled(u * 4.0f, v * 4.0f, 4, 91, 4);
    float shade = weave * (0.8f + 0.3f * stain);
    return {0.62f * shade, 0.55f * shade, 0.38f * shade, 1.0f};
}

bool WriteTextures(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; quality++) {
        String folder = QUALITY_FOLDERS[quality];
        int size = TEXTURE_SIZES[quality];
        auto write = [&](const char* name, const Texel& texel) {
            // The write stands before ok, so a failure is remembered but the remaining textures
            // are still written. The other way round, the first failure would skip them.
            ok = WriteTexels(directory, folder + name, size, texel) && ok;
        };
        write(WOOD, [](float u, float v) { return Planks(u, v, {0.66f, 0.5f, 0.3f, 1.0f}, 61); });
        write(DARK_WOOD, [](float u, float v) { return Planks(u, v, {0.45f, 0.33f, 0.2f, 1.0f}, 62); });
        write(METAL, MetalTexel);
        write(BARREL, [](float u, float v) { return BarrelTexel(u, v, false); });
        write(BURNT, [](float u, float v) { return BarrelTexel(u, v, true); });
        write(SACKING, SackTexel);
    }
    return ok;
}

bool WriteMesh(GameDirectory& directory, const char* name, const Mesh& mesh, const char* texture)
{
    // The clump is needed only until it is written and is freed on return.
    std::unique_ptr<gfx::Clump> clump(SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(texture)})));
    return WriteClump(directory, String(OBJECTS) + name, *clump);
}

// A crate of one unit standing on its origin.
Mesh CrateMesh()
{
    Mesh mesh;
    mesh.Box({-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f});
    return mesh;
}

// Three boards on two runners.
Mesh PalletMesh()
{
    Mesh mesh;
    // The boards start at 0.1, exactly the height where the runners below end.
    for (float z : {-0.45f, 0.0f, 0.45f})
        mesh.Box({-0.6f, 0.1f, z - 0.12f}, {0.6f, 0.15f, z + 0.12f});
    for (float x : {-0.5f, 0.5f})
        mesh.Box({x - 0.06f, 0.0f, -0.6f}, {x + 0.06f, 0.1f, 0.6f});
    return mesh;
}

Mesh BarrelMesh(float height)
{
    Mesh mesh;
    mesh.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, height, 0.0f}, 0.35f, 12);
    return mesh;
}

// Sandbags in staggered rows, the given number of bags long.
Mesh SandbagMesh(int bags)
{
    Mesh mesh;
    for (int row = 0; row < 3; row++) {
        // Odd rows move by half a bag and hold one bag fewer, so they sit centred on the row
        // below. For 3 bags, row 0 starts its bags at x -0.9, -0.3 and 0.3, row 1 at -0.6 and 0.
        float shift = (row % 2) * 0.3f;
        for (int bag = 0; bag < bags - row % 2; bag++) {
            float x = float(bag) * 0.6f - float(bags) * 0.3f + shift;
            float y = float(row) * 0.25f;
            // Bags are spaced 0.6 apart but only 0.58 long, leaving a narrow gap between
            // neighbours.
            mesh.Box({x, y, -0.3f}, {x + 0.58f, y + 0.25f, 0.3f});
        }
    }
    return mesh;
}

// Where splinter i sits in the crate and where it flies.
gfx::Vector SplinterPlace(int i)
{
    // Splinters are dealt to the six faces in turn, and every full round moves on by 0.2 along the
    // face. Splinter 13 falls on face 1 in round 2, so along is 0 and it sits at {0, 0.5, -0.5}.
    // The model and the flights both use this function, so an animation starts from the model's
    // rest pose.
    int face = i % 6;
    float along = float(i / 6) / 5.0f - 0.4f;
    switch (face) {
    case 0:
        return {along, 0.5f, 0.5f};
    case 1:
        return {along, 0.5f, -0.5f};
    case 2:
        return {0.5f, 0.5f, along};
    case 3:
        return {-0.5f, 0.5f, along};
    case 4:
        return {along, 1.0f, 0.0f};
    default:
        return {along, 0.0f, 0.0f};
    }
}

// The splinters, each a small board on a frame of its own below one carrier frame, which carries the
// hierarchy the animations play on.
std::unique_ptr<gfx::Clump> SplinterModel()
{
    auto clump = std::make_unique<gfx::Clump>();
    gfx::Frame* root = new gfx::Frame();
    clump->SetFrame(root);
    gfx::Frame* carrier = new gfx::Frame();
    root->AddChild(carrier);
    Mesh board;
    board.Box({-0.08f, -0.02f, -0.03f}, {0.08f, 0.02f, 0.03f});
    // One geometry is shared by all the splinters; only their frames differ.
    gfx::Geometry* geometry = GeometryOf(board, {TexturedMaterial(WOOD)});
    for (int i = 0; i < SPLINTER_COUNT; i++) {
        gfx::Frame* frame = new gfx::Frame();
        frame->GetModelling() = gfx::Matrix::FromRotation(gfx::Quaternion(), SplinterPlace(i));
        carrier->AddChild(frame);
        clump->AddAtomic(new gfx::Atomic(frame, geometry));
    }
    // Gives up this function's own reference, and only after the loop, as every atomic is built
    // from the geometry.
    geometry->Release();
    // One node for the carrier and one for each splinter, in the order the frames were added.
    // SplinterFlight relies on this: node 0 is the carrier and node i + 1 is splinter i.
    carrier->SetHierarchy(new gfx::Hierarchy(SPLINTER_COUNT + 1, 0));
    return clump;
}

// The splinters fly out from the crate's centre, fall and tumble for the duration.
gfx::Animation SplinterFlight(float duration, float speed, uint32_t seed)
{
    // All the variation comes from this generator, so a seed repeats its flight exactly. Adding,
    // removing or reordering a draw changes every splinter after it.
    Noise noise(seed);
    gfx::Animation animation;
    animation.duration = duration;
    animation.nodes.resize(SPLINTER_COUNT + 1);
    // The carrier holds still, with keys at both ends so that its track spans the whole duration.
    animation.nodes[0] = {{0.0f, {}}, {duration, {}}};
    for (int i = 0; i < SPLINTER_COUNT; i++) {
        gfx::Vector start = SplinterPlace(i);
        // Sideways, a splinter heads away from the centre on the side where it sits, with some
        // scatter; the constant 1 adds a push upwards. Braces evaluate their elements from left to
        // right, which fixes the order of the draws.
        gfx::Vector out = {start.x * 2.0f + noise.NextSigned() * 0.4f, 1.0f + noise.Next(),
                           (start.z + noise.NextSigned() * 0.3f) * 2.0f};
        gfx::Vector axis = {noise.NextSigned(), 1.0f, noise.NextSigned()};
        float spin = 360.0f + 720.0f * noise.Next();
        std::vector<gfx::Animation::Key>& keys = animation.nodes[size_t(i) + 1];
        // Five keys at even steps; a flight of 0.5 has them at 0, 0.125, 0.25, 0.375 and 0.5.
        for (int step = 0; step <= 4; step++) {
            float t = duration * float(step) / 4.0f;
            // A ballistic path: at time 0 it is the start itself, and after 0.5 gravity has taken
            // 1.225 off the height.
            gfx::Vector place = {start.x + out.x * speed * t, start.y + out.y * speed * t - 0.5f * GRAVITY * t * t,
                                 start.z + out.z * speed * t};
            // The angle grows with time, so a longer flight turns further at the same spin.
            keys.push_back({t, {Skeleton::AxisAngle(axis, spin * t), place}});
        }
    }
    return animation;
}

} // namespace

bool BuildDestructibles(GameDirectory& directory)
{
    // As with the textures, each step runs even after an earlier one failed, and the result is
    // true only if all succeeded.
    bool ok = WriteTextures(directory);
    ok = WriteMesh(directory, "holzkiste.dff", CrateMesh(), WOOD) && ok;
    ok = WriteMesh(directory, "holzkiste2.dff", CrateMesh(), DARK_WOOD) && ok;
    ok = WriteMesh(directory, "metallkiste.dff", CrateMesh(), METAL) && ok;
    ok = WriteMesh(directory, "holzpalette.dff", PalletMesh(), WOOD) && ok;
    ok = WriteMesh(directory, "oelfass.dff", BarrelMesh(1.0f), BARREL) && ok;
    // The burst barrel is the same cylinder, lower and with the burnt texture.
    ok = WriteMesh(directory, "oelfass_kaputt.dff", BarrelMesh(0.7f), BURNT) && ok;
    ok = WriteMesh(directory, "Sandsacksperre_klein.dff", SandbagMesh(3), SACKING) && ok;
    ok = WriteMesh(directory, "Sandsacksperre_mittel.dff", SandbagMesh(5), SACKING) && ok;
    ok = WriteMesh(directory, "Sandsacksperre_gross.dff", SandbagMesh(8), SACKING) && ok;
    ok = WriteClump(directory, String(OBJECTS) + "Holzkiste_zersplitter.dff", *SplinterModel()) && ok;
    const char* const flights[] = {"Holzkiste_zersplitter.anm", "Holzkiste_zersplitter2.anm",
                                   "Holzkiste_zersplitter3.anm"};
    const float durations[] = {0.5f, 0.4f, 0.7f};
    for (int i = 0; i < 3; i++) {
        // Name and duration are paired by index. The speeds are 4, 5 and 6 and the seeds 201 to
        // 203, so the three flights differ in pace as well as in scatter.
        gfx::Animation flight = SplinterFlight(durations[i], 4.0f + float(i), 201 + uint32_t(i));
        ok = WriteAnimation(directory, String(OBJECTS) + flights[i], flight) && ok;
    }
    return ok;
}
