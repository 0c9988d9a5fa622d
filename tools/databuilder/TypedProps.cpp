// The models of the typed props that the editor's create dialog offers and no level places: "items\objects\"
// Feldbett1 to 3 (camp beds: bare, with a folded blanket, made up with a pillow), zaun_holz, zaun_holzgatter and
// zaun_maschendraht (a wooden fence, a wooden gate, a wire-mesh fence), Panzer_Tiger_kaputt and TI-38 (two
// burnt-out tank hulls) and the road signs verkehrsschild_* (stop, arrow, mine warning, town names and
// finger posts, the "_links" ones facing left). Each stands on its origin, its length along z; they use the
// props' steel, timber and plank textures and paint their own canvas, hull and sign faces.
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

const int TEXTURE_SIZES[2] = {64, 32}; // by quality

using PropTextures::PLANKS;
using PropTextures::STEEL;
using PropTextures::TIMBER;
const char* const CANVAS = "feldbett.bmp";
const char* const BURNT_HULL = "wrack.bmp";
const char* const STOP_FACE = "schild_stop.bmp";
const char* const ARROW_FACE = "schild_pfeil.bmp";
const char* const WARNING_FACE = "schild_warnung.bmp";
const char* const TOWN_FACE = "schild_ort.bmp";
const char* const POST_FACE = "schild_wegweiser.bmp";

Paint Canvas(float u, float v)
{
    float weave = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 1301, 2);
    return Mix({0.28f, 0.30f, 0.18f, 1}, {0.38f, 0.40f, 0.25f, 1}, weave);
}

Paint BurntHull(float u, float v)
{
    float soot = Noise::Tiled(u * 6.0f, v * 6.0f, 6, 1302, 4);
    return Mix({0.10f, 0.09f, 0.08f, 1}, {0.34f, 0.20f, 0.12f, 1}, soot * soot);
}

// A face of one colour with a border of another.
Paint Bordered(float u, float v, const Paint& face, const Paint& border)
{
    bool edge = u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f;
    return edge ? border : face;
}

Paint StopFace(float u, float v)
{
    return Bordered(u, v, {0.78f, 0.06f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1});
}

// A white arrow pointing along u on blue.
Paint ArrowFace(float u, float v)
{
    bool shaft = u > 0.15f && u < 0.6f && std::fabs(v - 0.5f) < 0.12f;
    bool head = u >= 0.6f && u < 0.9f && std::fabs(v - 0.5f) < (0.9f - u) * 1.2f;
    return shaft || head ? Paint{0.95f, 0.95f, 0.95f, 1} : Paint{0.08f, 0.20f, 0.60f, 1};
}

Paint WarningFace(float u, float v)
{
    bool mark = std::fabs(u - 0.5f) < 0.06f && v > 0.3f && v < 0.75f;
    return mark ? Paint{0.05f, 0.05f, 0.05f, 1} : Bordered(u, v, {0.95f, 0.95f, 0.90f, 1}, {0.78f, 0.06f, 0.05f, 1});
}

// Black strokes for the letters of a town's name on yellow.
Paint TownFace(float u, float v)
{
    bool letters = v > 0.35f && v < 0.65f && u > 0.2f && u < 0.8f && int(std::floor(u * 20.0f)) % 2 == 0;
    return letters ? Paint{0.05f, 0.05f, 0.05f, 1} : Bordered(u, v, {0.92f, 0.78f, 0.10f, 1}, {0.05f, 0.05f, 0.05f, 1});
}

Paint PostFace(float u, float v)
{
    bool letters = v > 0.35f && v < 0.65f && u > 0.15f && u < 0.75f && int(std::floor(u * 18.0f)) % 2 == 0;
    return letters ? Paint{0.05f, 0.05f, 0.05f, 1} : Paint{0.93f, 0.93f, 0.90f, 1};
}

bool WriteTextures(GameDirectory& directory)
{
    return PropTextures::Write(directory,
                               {{CANVAS, Canvas},
                                {BURNT_HULL, BurntHull},
                                {STOP_FACE, StopFace},
                                {ARROW_FACE, ArrowFace},
                                {WARNING_FACE, WarningFace},
                                {TOWN_FACE, TownFace},
                                {POST_FACE, PostFace}},
                               TEXTURE_SIZES);
}

std::unique_ptr<gfx::Clump> ClumpOf(const Mesh& mesh, std::initializer_list<gfx::Material*> materials)
{
    return std::unique_ptr<gfx::Clump>(SingleAtomicClump(GeometryOf(mesh, materials)));
}

// A camp bed: four legs, two side rails and the canvas; a folded blanket at the foot from the second on, a
// pillow and a spread blanket on the third.
std::unique_ptr<gfx::Clump> CampBed(int variant)
{
    Mesh mesh;
    for (float x : {-0.35f, 0.35f}) {
        for (float z : {-0.9f, 0.9f})
            mesh.Box({x - 0.03f, 0.0f, z - 0.03f}, {x + 0.03f, 0.4f, z + 0.03f});
        mesh.Box({x - 0.03f, 0.36f, -0.95f}, {x + 0.03f, 0.42f, 0.95f});
    }
    mesh.material = 1;
    mesh.Box({-0.34f, 0.40f, -0.92f}, {0.34f, 0.43f, 0.92f});
    if (variant >= 1)
        mesh.Box({-0.3f, 0.43f, 0.55f}, {0.3f, 0.55f, 0.85f});
    if (variant >= 2) {
        mesh.Box({-0.32f, 0.43f, -0.6f}, {0.32f, 0.47f, 0.5f});
        mesh.Box({-0.22f, 0.43f, -0.88f}, {0.22f, 0.53f, -0.65f});
    }
    return ClumpOf(mesh, {TexturedMaterial(TIMBER), TexturedMaterial(CANVAS)});
}

// 4 long: three posts and two rails of planks.
std::unique_ptr<gfx::Clump> WoodenFence()
{
    Mesh mesh;
    for (float z : {-2.0f, 0.0f, 2.0f})
        mesh.Box({-0.06f, 0.0f, z - 0.06f}, {0.06f, 1.2f, z + 0.06f});
    mesh.material = 1;
    for (float y : {0.4f, 0.9f})
        mesh.Box({-0.02f, y, -2.0f}, {0.02f, y + 0.15f, 2.0f});
    return ClumpOf(mesh, {TexturedMaterial(TIMBER), TexturedMaterial(PLANKS)});
}

// Two posts and a framed gate with its brace.
std::unique_ptr<gfx::Clump> WoodenGate()
{
    Mesh mesh;
    for (float z : {-1.6f, 1.6f})
        mesh.Box({-0.08f, 0.0f, z - 0.08f}, {0.08f, 1.4f, z + 0.08f});
    mesh.material = 1;
    for (float y : {0.2f, 1.05f})
        mesh.Box({-0.03f, y, -1.5f}, {0.03f, y + 0.15f, 1.5f});
    for (float z : {-1.5f, 1.35f})
        mesh.Box({-0.03f, 0.2f, z}, {0.03f, 1.2f, z + 0.15f});
    mesh.Cylinder({0.0f, 0.3f, -1.4f}, {0.0f, 1.1f, 1.4f}, 0.05f, 4);
    return ClumpOf(mesh, {TexturedMaterial(TIMBER), TexturedMaterial(PLANKS)});
}

// Steel posts with a grid of wire between them.
std::unique_ptr<gfx::Clump> WireMeshFence()
{
    Mesh mesh;
    for (float z : {-2.0f, 0.0f, 2.0f})
        mesh.Cylinder({0.0f, 0.0f, z}, {0.0f, 1.6f, z}, 0.04f, 6);
    for (int row = 1; row <= 6; ++row)
        mesh.Cylinder({0.0f, 0.25f * float(row), -2.0f}, {0.0f, 0.25f * float(row), 2.0f}, 0.006f, 3);
    for (int column = -7; column <= 7; ++column)
        mesh.Cylinder({0.0f, 0.05f, 0.25f * float(column)}, {0.0f, 1.5f, 0.25f * float(column)}, 0.006f, 3);
    return ClumpOf(mesh, {TexturedMaterial(STEEL)});
}

// A hull, its turret knocked askew and a broken barrel; the smaller wreck has a lower hull and no barrel.
std::unique_ptr<gfx::Clump> TankWreck(bool large)
{
    const float scale = large ? 1.0f : 0.75f;
    Mesh mesh;
    mesh.Box({-1.7f * scale, 0.0f, -3.2f * scale}, {1.7f * scale, 1.3f * scale, 3.2f * scale}, {}, 0.5f);
    mesh.Box({-1.1f * scale, 1.3f * scale, -1.6f * scale}, {1.0f * scale, 2.1f * scale, 0.9f * scale}, {}, 0.5f);
    if (large)
        mesh.Cylinder({0.0f, 1.7f, 0.9f}, {0.4f, 1.5f, 3.6f}, 0.12f, 6);
    return ClumpOf(mesh, {TexturedMaterial(BURNT_HULL)});
}

// A pole and a face: a square (arrow, town name, finger post), an octagon (stop) or a triangle (mines).
enum class Face { SQUARE, OCTAGON, TRIANGLE };

std::unique_ptr<gfx::Clump> RoadSign(Face face, const char* texture, float width, bool left)
{
    Mesh mesh;
    mesh.Cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 2.2f, 0.0f}, 0.04f, 6);
    mesh.material = 1;
    // Finger posts and town signs stand beside their pole, on the side they point to.
    float centre = face == Face::SQUARE && width > 1.0f ? (left ? -1.0f : 1.0f) * width * 0.5f : 0.0f;
    const float middle = 1.9f;
    if (face == Face::OCTAGON) {
        mesh.Cylinder({-0.06f, middle, 0.0f}, {-0.05f, middle, 0.0f}, 0.4f, 8);
    } else if (face == Face::TRIANGLE) {
        for (float x : {-0.06f, -0.05f}) {
            gfx::Vector a{x, middle - 0.3f, -0.4f};
            gfx::Vector b{x, middle - 0.3f, 0.4f};
            gfx::Vector c{x, middle + 0.4f, 0.0f};
            if (x < -0.055f)
                mesh.Triangle(b, a, c);
            else
                mesh.Triangle(a, b, c);
        }
    } else {
        mesh.Box({-0.07f, middle - 0.25f, centre - width * 0.5f}, {-0.05f, middle + 0.25f, centre + width * 0.5f});
    }
    return ClumpOf(mesh, {TexturedMaterial(STEEL), TexturedMaterial(texture)});
}

} // namespace

bool BuildTypedProps(GameDirectory& directory)
{
    const String folder = "game\\items\\objects\\";
    bool ok = WriteTextures(directory);
    for (int variant = 0; variant < 3; ++variant)
        ok = WriteClump(directory, folder + FormatString("Feldbett%d.dff", variant + 1), *CampBed(variant)) && ok;
    ok = WriteClump(directory, folder + "zaun_holz.dff", *WoodenFence()) && ok;
    ok = WriteClump(directory, folder + "zaun_holzgatter.dff", *WoodenGate()) && ok;
    ok = WriteClump(directory, folder + "zaun_maschendraht.dff", *WireMeshFence()) && ok;
    ok = WriteClump(directory, folder + "Panzer_Tiger_kaputt.dff", *TankWreck(true)) && ok;
    ok = WriteClump(directory, folder + "TI-38.dff", *TankWreck(false)) && ok;
    const struct {
        const char* name;
        Face face;
        const char* texture;
        float width;
        bool left;
    } signs[] = {{"stop", Face::OCTAGON, STOP_FACE, 0.8f, false},
                 {"pfeil", Face::SQUARE, ARROW_FACE, 0.6f, false},
                 {"minenschild", Face::TRIANGLE, WARNING_FACE, 0.8f, false},
                 {"krinkhausen", Face::SQUARE, TOWN_FACE, 1.4f, false},
                 {"krinkhausen_links", Face::SQUARE, TOWN_FACE, 1.4f, true},
                 {"rottendorf", Face::SQUARE, TOWN_FACE, 1.4f, false},
                 {"rottendorf_links", Face::SQUARE, TOWN_FACE, 1.4f, true},
                 {"wegweiser", Face::SQUARE, POST_FACE, 1.2f, false},
                 {"wegweiser_links", Face::SQUARE, POST_FACE, 1.2f, true}};
    for (const auto& sign : signs) {
        ok = WriteClump(directory, folder + "verkehrsschild_" + sign.name + ".dff",
                        *RoadSign(sign.face, sign.texture, sign.width, sign.left)) &&
             ok;
    }
    return ok;
}
