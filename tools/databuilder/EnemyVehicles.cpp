// The enemy vehicles in "items\objects\", all facing their local -X and standing on their origin: the Tiger
// "Panzer_Tiger.dff" (one bone, its fourth textured material the tracks) with its rocking "Panzer_Tiger.anm",
// its turret "_Turm", its barrel "_Rohr" (3.5 long along -X), its wreck "_kaputt2" and its hull "_kollision";
// the ten trucks and cars, the troop trucks built Z up under a frame that stands them up; and the boss car's
// wreck "bossbenz_kaputt.dff" of solid parts for its debris.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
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
#include "platform/gfx/Material.h"
#include "platform/gfx/Skin.h"

#include <cmath>
#include <memory>

namespace
{

// Every model and the animation go under this folder, while the texture names below are bare file
// names: WriteTextures puts a quality folder in front of them, and the materials carry them as
// they stand.
const char* const OBJECTS = "game\\items\\objects\\";
const char* const GREY = "fahrzeug_grau.bmp";
const char* const SAND = "fahrzeug_sand.bmp";
const char* const CANVAS = "plane.bmp";
const char* const BURNT = "fahrzeug_verbrannt.bmp";
const char* const TYRES = "fahrzeug_reifen.bmp";
const char* const TRACKS = "tiger_ketten.bmp";
// Indexed like QUALITY_NAMES, so "High" gets 64 texels a side and "Low" gets 32.
const int TEXTURE_SIZES[2] = {64, 32}; // by quality
constexpr float ROCK_SECONDS = 6.0f;

// The factor 8 on u and v and the 8 handed to Noise::Tiled belong together: the noise then repeats
// just as the texture does, and no seam shows. Change them only as a pair. Each caller brings its
// own seed, so no two surfaces share a pattern.
Paint Tinted(float u, float v, const Paint& dark, const Paint& light, uint32_t seed)
{
    return Mix(dark, light, Noise::Tiled(u * 8.0f, v * 8.0f, 8, seed, 3));
}

Paint Grey(float u, float v)
{
    return Tinted(u, v, {0.25f, 0.27f, 0.27f, 1}, {0.35f, 0.37f, 0.36f, 1}, 631);
}

Paint Sand(float u, float v)
{
    return Tinted(u, v, {0.55f, 0.48f, 0.32f, 1}, {0.68f, 0.60f, 0.42f, 1}, 632);
}

// The trailing underscore keeps this painter apart from the Canvas class, whose name it would
// otherwise clash with.
Paint Canvas_(float u, float v)
{
    return Tinted(u, v, {0.30f, 0.32f, 0.22f, 1}, {0.38f, 0.40f, 0.28f, 1}, 633);
}

Paint Burnt(float u, float v)
{
    return Tinted(u, v, {0.05f, 0.04f, 0.04f, 1}, {0.22f, 0.14f, 0.10f, 1}, 634);
}

Paint Tyres(float u, float v)
{
    return Tinted(u, v, {0.04f, 0.04f, 0.04f, 1}, {0.10f, 0.10f, 0.10f, 1}, 635);
}

// Eight bars across u, the first 0.3 of each dark as the gap between two links. At u = 0.15 the
// product is 1.2, its fraction 0.2, so the texel is dark; at u = 0.1 the fraction is 0.8 and it is
// light. v plays no part, so the bars run straight across.
Paint Links(float u, float /*v*/)
{
    return std::fmod(u * 8.0f, 1.0f) < 0.3f ? Paint{0.05f, 0.05f, 0.05f, 1} : Paint{0.2f, 0.19f, 0.18f, 1};
}

bool WriteTextures(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        // The quality name is glued to the folder name without a separator, which gives
        // "game\items\texturesHigh\" and "game\items\texturesLow\".
        String folder = String("game\\items\\textures") + QUALITY_NAMES[quality] + "\\";
        int size = TEXTURE_SIZES[quality];
        // The write stands before "&& ok" here and in the functions below. Turned round, the first
        // failure would skip all later files instead of only making the result false.
        ok = WriteTexels(directory, folder + GREY, size, Grey) && ok;
        ok = WriteTexels(directory, folder + SAND, size, Sand) && ok;
        ok = WriteTexels(directory, folder + CANVAS, size, Canvas_) && ok;
        ok = WriteTexels(directory, folder + BURNT, size, Burnt) && ok;
        ok = WriteTexels(directory, folder + TYRES, size, Tyres) && ok;
        ok = WriteTexels(directory, folder + TRACKS, size, Links) && ok;
    }
    return ok;
}

// Takes ownership of the clump: the temporary unique_ptr lives until WriteClump has returned and
// then deletes it. Callers pass a fresh clump and must not touch it afterwards.
bool WriteModel(GameDirectory& directory, const char* name, gfx::Clump* clump)
{
    return WriteClump(directory, String(OBJECTS) + name + ".dff", *std::unique_ptr<gfx::Clump>(clump));
}

// The materials are matched by position: faces built while mesh.material was 1 wear the second one
// in the list. The list therefore needs an entry for each index the mesh uses.
bool WriteMesh(GameDirectory& directory, const char* name, const Mesh& mesh,
               std::initializer_list<gfx::Material*> materials)
{
    return WriteModel(directory, name, SingleAtomicClump(GeometryOf(mesh, materials)));
}

// Adds a pair of wheels for each x in the mesh's current material. The axle lies at the height of
// the radius, so the tyres touch the ground at y = 0. halfTrack is the inner face and the wheel
// grows 0.25 outwards: with 1.0 it spans z from 1.0 to 1.25, just proud of the truck's bed at 1.2.
void Wheels(Mesh& mesh, std::initializer_list<float> xs, float halfTrack, float radius)
{
    for (float x : xs)
        for (float side : {-1.0f, 1.0f})
            mesh.Cylinder({x, radius, side * halfTrack}, {x, radius, side * (halfTrack + 0.25f)}, radius, 10);
}

// A troop truck, the cab at -x; with or without the canvas over its bed. Y up.
Mesh TroopTruck(bool deck)
{
    Mesh truck;
    truck.material = 0;
    truck.Box({-3.2f, 0.7f, -1.1f}, {-1.6f, 2.4f, 1.1f}); // the cab
    truck.Box({-1.6f, 0.7f, -1.2f}, {3.0f, 1.3f, 1.2f});  // the bed
    if (deck) {
        truck.material = 1;
        truck.Box({-1.5f, 1.3f, -1.15f}, {2.9f, 2.9f, 1.15f});
    }
    // The tyres keep index 2 even when no canvas was built, so both forms of the truck take the
    // same list of three materials.
    truck.material = 2;
    Wheels(truck, {-2.4f, 1.6f, 2.5f}, 1.0f, 0.5f);
    return truck;
}

// The troop trucks are built Z up: a child frame stands them up; kind 0 also sits 2 units along -x of it.
bool WriteStandingUp(GameDirectory& directory, const char* name, const Mesh& yUp, bool shifted,
                     std::initializer_list<gfx::Material*> materials)
{
    // The vertices are laid down by the exact inverse of the child frame's matrix, so the truck
    // ends up where it was modelled. With the shift, the point (1, 2, 0) is stored as (3, 0, 2),
    // and the frame brings it back to (1, 2, 0). A change to either matrix needs the matching
    // change in the other.
    Mesh zUp;
    gfx::Matrix layDown = gfx::Matrix::Rotation({1.0f, 0.0f, 0.0f}, 90.0f);
    if (shifted)
        layDown = gfx::Matrix::Translation({2.0f, 0.0f, 0.0f}) * layDown;
    zUp.Append(yUp, layDown);
    gfx::Clump* clump = new gfx::Clump();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* standing = new gfx::Frame();
    standing->GetModelling() = gfx::Matrix::Rotation({1.0f, 0.0f, 0.0f}, -90.0f);
    if (shifted)
        standing->GetModelling() = standing->GetModelling() * gfx::Matrix::Translation({-2.0f, 0.0f, 0.0f});
    root->AddChild(standing);
    clump->SetFrame(root);
    gfx::Geometry* geometry = GeometryOf(zUp, materials);
    // The atomic hangs on the child frame, not on the root; on the root the truck would lie on its
    // back.
    clump->AddAtomic(new gfx::Atomic(standing, geometry));
    // Gives up this function's own reference; the atomic keeps the geometry alive until the clump
    // is deleted.
    geometry->Release();
    return WriteModel(directory, name, clump);
}

// A field car, the bonnet at -x; a gun on a post, or a closed roof.
Mesh FieldCar(bool gun, bool roof)
{
    Mesh car;
    car.material = 0;
    car.Box({-1.8f, 0.4f, -0.8f}, {1.8f, 1.1f, 0.8f});
    car.Box({-1.8f, 1.1f, -0.6f}, {-0.9f, 1.25f, 0.6f});
    if (roof)
        car.Box({-0.7f, 1.1f, -0.8f}, {1.6f, 1.8f, 0.8f});
    if (gun) {
        // The post is centred on x = -0.37, where the barrel starts, and the barrel points forward
        // over the bonnet. Both are built before the switch to material 1, so they wear the body's
        // paint and not the tyres'.
        car.Box({-0.4f, 1.1f, -0.03f}, {-0.34f, 1.6f, 0.03f});
        car.Cylinder({-0.37f, 1.6f, 0.0f}, {-1.3f, 1.6f, 0.0f}, 0.03f, 6);
    }
    car.material = 1;
    Wheels(car, {-1.3f, 1.3f}, 0.8f, 0.4f);
    return car;
}

// The boss's long black staff car.
Mesh BossCar()
{
    Mesh car;
    car.material = 0;
    car.Box({-2.6f, 0.4f, -0.9f}, {2.6f, 1.1f, 0.9f});
    car.Box({-0.6f, 1.1f, -0.85f}, {1.8f, 1.7f, 0.85f});
    car.material = 1;
    Wheels(car, {-1.8f, 1.8f}, 0.85f, 0.45f);
    return car;
}

// Its parts as solid atomics of their own, for the debris.
gfx::Clump* BossWreck()
{
    gfx::Clump* clump = new gfx::Clump();
    clump->SetFrame(new gfx::Frame());
    // Each row holds the lowest and the highest corner of a box: the front and rear halves of the
    // body, which meet at x = 0, the cabin, and one block for each axle, centred on x = -1.8 and
    // 1.8 like the wheels of BossCar.
    const gfx::Vector parts[][2] = {{{-2.6f, 0.3f, -0.9f}, {0.0f, 1.0f, 0.9f}},
                                    {{0.0f, 0.3f, -0.9f}, {2.6f, 1.0f, 0.9f}},
                                    {{-0.6f, 1.0f, -0.85f}, {1.8f, 1.6f, 0.85f}},
                                    {{-2.0f, 0.0f, -1.0f}, {-1.6f, 0.9f, 1.0f}},
                                    {{1.6f, 0.0f, -1.0f}, {2.0f, 0.9f, 1.0f}}};
    for (const auto& part : parts) {
        Mesh mesh;
        mesh.Box(part[0], part[1]);
        gfx::Geometry* geometry = GeometryOf(mesh, {TexturedMaterial(BURNT)});
        // All parts share the clump's root frame, so their corners are in the car's own
        // coordinates and together they form the whole wreck.
        clump->AddAtomic(new gfx::Atomic(clump->GetFrame(), geometry));
        geometry->Release();
    }
    return clump;
}

bool WriteTrucks(GameDirectory& directory)
{
    bool ok = WriteStandingUp(directory, "Truppentransporter", TroopTruck(true), true,
                              {TexturedMaterial(GREY), TexturedMaterial(CANVAS), TexturedMaterial(TYRES)});
    ok = WriteStandingUp(directory, "Truppentransporter_ohne_Verdeck", TroopTruck(false), false,
                         {TexturedMaterial(GREY), TexturedMaterial(CANVAS), TexturedMaterial(TYRES)}) &&
         ok;
    // The wreck goes through WriteMesh, so it is stored Y up without the standing frame. BURNT is
    // repeated because the mesh still uses indices up to 2.
    ok = WriteMesh(directory, "Truppentransporter_kaputt", TroopTruck(false),
                   {TexturedMaterial(BURNT), TexturedMaterial(BURNT), TexturedMaterial(BURNT)}) &&
         ok;
    ok = WriteMesh(directory, "kuebelwagen_kaputt", FieldCar(false, false),
                   {TexturedMaterial(BURNT), TexturedMaterial(BURNT)}) &&
         ok;
    ok = WriteMesh(directory, "kuebelwagen_mit_gun", FieldCar(true, false),
                   {TexturedMaterial(GREY), TexturedMaterial(TYRES)}) &&
         ok;
    ok = WriteMesh(directory, "kuebelwagen_ohne_gun", FieldCar(false, false),
                   {TexturedMaterial(GREY), TexturedMaterial(TYRES)}) &&
         ok;
    ok = WriteMesh(directory, "kuebelwagen_dach", FieldCar(false, true),
                   {TexturedMaterial(GREY), TexturedMaterial(TYRES)}) &&
         ok;
    // This car is intact, but it takes BURNT for its nearly black paint.
    ok = WriteMesh(directory, "bossbenz", BossCar(), {TexturedMaterial(BURNT), TexturedMaterial(TYRES)}) && ok;
    ok = WriteStandingUp(directory, "Truppentransporter_F", TroopTruck(true), false,
                         {TexturedMaterial(SAND), TexturedMaterial(CANVAS), TexturedMaterial(TYRES)}) &&
         ok;
    ok = WriteStandingUp(directory, "Truppentransporter_ohne_Verdeck_F", TroopTruck(false), false,
                         {TexturedMaterial(SAND), TexturedMaterial(CANVAS), TexturedMaterial(TYRES)}) &&
         ok;
    return WriteModel(directory, "bossbenz_kaputt", BossWreck()) && ok;
}

// The hull on one bone that the animation rocks on its tracks.
bool WriteTigerHull(GameDirectory& directory)
{
    Mesh hull;
    hull.material = 0;
    hull.Box({-3.2f, 0.6f, -1.5f}, {3.0f, 2.0f, 1.5f});
    hull.material = 1;
    hull.Box({-3.4f, 0.6f, -1.2f}, {-3.2f, 1.6f, 1.2f});
    hull.material = 2;
    // These wheels end at z = 1.45, inside the tracks, which begin at 1.5.
    Wheels(hull, {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f}, 1.2f, 0.45f);
    // The tracks must stay at index 3, which makes them the fourth material.
    hull.material = 3;
    for (float z0 : {-1.9f, 1.5f})
        hull.Box({-3.3f, 0.0f, z0}, {3.1f, 1.1f, z0 + 0.4f}, {}, 0.5f);
    gfx::Geometry* geometry = GeometryOf(
        hull, {TexturedMaterial(GREY), TexturedMaterial(BURNT), TexturedMaterial(TYRES), TexturedMaterial(TRACKS)});
    gfx::Skin* skin = new gfx::Skin();
    // One bone, so one matrix. It can stay at its default because the bone's frame is never moved
    // from the root.
    skin->skinToBone.push_back(gfx::Matrix());
    // Needs one entry per vertex, so the hull must be complete by here; boxes added later would
    // have no weights.
    skin->vertexWeights.resize(hull.vertices.size());
    geometry->SetSkin(skin);
    gfx::Clump* clump = new gfx::Clump();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* bone = new gfx::Frame();
    root->AddChild(bone);
    bone->SetHierarchy(new gfx::Hierarchy(1, 0));
    clump->SetFrame(root);
    // The atomic belongs to the root; the bone's motion reaches the vertices through the skin.
    clump->AddAtomic(new gfx::Atomic(root, geometry));
    geometry->Release();
    bool ok = WriteModel(directory, "Panzer_Tiger", clump);

    gfx::Animation rock;
    rock.duration = ROCK_SECONDS;
    rock.nodes.resize(1);
    const gfx::Vector across{0.0f, 0.0f, 1.0f};
    // Five keys at 0, 1.5, 3, 4.5 and 6 seconds turn the hull by 0, 0.6, 0, -0.6 and 0 degrees
    // about z, so nose and tail dip in turn. The last key equals the first, which lets the
    // animation loop without a jump.
    for (int key = 0; key <= 4; ++key) {
        float degrees = key % 2 == 0 ? 0.0f : (key == 1 ? 0.6f : -0.6f);
        rock.nodes[0].push_back(gfx::Animation::Key{ROCK_SECONDS * float(key) / 4.0f,
                                                    gfx::KeyFrame{Skeleton::AxisAngle(across, degrees), {}}});
    }
    return WriteAnimation(directory, String(OBJECTS) + "Panzer_Tiger.anm", rock) && ok;
}

bool WriteTigerParts(GameDirectory& directory)
{
    Mesh turret;
    turret.Box({-1.2f, 0.0f, -1.1f}, {1.2f, 1.0f, 1.1f});
    bool ok = WriteMesh(directory, "Panzer_Tiger_Turm", turret, {TexturedMaterial(GREY)});
    // The barrel starts at its origin, so turning the model swings it about its rear end.
    Mesh barrel;
    barrel.Cylinder({0.0f, 0.0f, 0.0f}, {-3.5f, 0.0f, 0.0f}, 0.1f, 8);
    barrel.Cylinder({-3.2f, 0.0f, 0.0f}, {-3.5f, 0.0f, 0.0f}, 0.16f, 8); // the muzzle brake
    ok = WriteMesh(directory, "Panzer_Tiger_Rohr", barrel, {TexturedMaterial(GREY)}) && ok;
    // The wreck has neither wheels nor tracks: its hull sits on the ground, and the turret box is
    // a little off centre, around x = 0.2 and z = 0.1.
    Mesh wreck;
    wreck.Box({-3.2f, 0.0f, -1.5f}, {3.0f, 1.8f, 1.5f});
    wreck.Box({-1.0f, 1.8f, -1.0f}, {1.4f, 2.6f, 1.2f});
    ok = WriteMesh(directory, "Panzer_Tiger_kaputt2", wreck, {TexturedMaterial(BURNT)}) && ok;
    Mesh hull;
    // A single box around everything WriteTigerHull builds: the front plate sets x = -3.4, the
    // tracks set x = 3.1 and z = 1.9 to either side, the hull's top sets y = 2.0. If one of those
    // parts grows, this box has to grow with it.
    hull.Box({-3.4f, 0.0f, -1.9f}, {3.1f, 2.0f, 1.9f});
    return WriteMesh(directory, "Panzer_Tiger_kollision", hull, {TexturedMaterial(GREY)}) && ok;
}

} // namespace

// Runs all four groups whatever fails, so one build reports as many errors as it can; a single
// failure makes the result false.
bool BuildEnemyVehicles(GameDirectory& directory)
{
    bool ok = WriteTextures(directory);
    ok = WriteTrucks(directory) && ok;
    ok = WriteTigerHull(directory) && ok;
    return WriteTigerParts(directory) && ok;
}
