// The player's car in level 6: "kuebelwagen\car.dff" and the steering wheel "car_steering.dff" built Z up
// and facing +Y (the car turns them into its own axes), the wheel's turn "car_steering.anm" (0 full right,
// 0.5 straight, 1 full left), the chassis hull "car_collision.dff" in the chassis' axes (x left, y up,
// z forward) and the mounted gun "Kuebelwagen\gun.dff" facing -Z.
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

#include <algorithm>
#include <memory>

namespace
{

const char* const LEVEL_FOLDER = "game\\level06\\";
const char* const PAINT = "kuebelwagen_paint.bmp";
const char* const TYRE = "kuebelwagen_tyre.bmp";
const char* const METAL = "kuebelwagen_metal.bmp";
const int TEXTURE_SIZES[2] = {64, 32}; // by quality

// The chassis hull; the wheels hang below it on the vehicle's default hard points.
const gfx::Vector HULL_MIN{-0.8f, -0.3f, -1.8f};
const gfx::Vector HULL_MAX{0.8f, 0.5f, 1.8f};
constexpr float WHEEL_X = 1.1f;
constexpr float WHEEL_FORWARD = 1.3f;
constexpr float WHEEL_HEIGHT = -0.38f;
constexpr float WHEEL_RADIUS = 0.4f;
constexpr float STEERING_LOCK = 120.0f; // degrees of the wheel at full lock

Paint FieldGrey(float u, float v)
{
    float n = Noise::Tiled(u * 8.0f, v * 8.0f, 8, 611, 3);
    return Mix({0.33f, 0.36f, 0.30f, 1}, {0.42f, 0.45f, 0.38f, 1}, n);
}

Paint Rubber(float u, float v)
{
    float tread = (int(u * 16.0f) + int(v * 4.0f)) % 2 == 0 ? 0.0f : 1.0f;
    return Mix({0.05f, 0.05f, 0.05f, 1}, {0.12f, 0.12f, 0.12f, 1}, tread);
}

Paint Gunmetal(float u, float v)
{
    float n = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 612, 3);
    return Mix({0.08f, 0.08f, 0.09f, 1}, {0.18f, 0.18f, 0.2f, 1}, n);
}

bool WriteTextures(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String folder = String(LEVEL_FOLDER) + "textures" + QUALITY_NAMES[quality] + "\\";
        ok = WriteTexels(directory, folder + PAINT, TEXTURE_SIZES[quality], FieldGrey) && ok;
        ok = WriteTexels(directory, folder + TYRE, TEXTURE_SIZES[quality], Rubber) && ok;
        ok = WriteTexels(directory, folder + METAL, TEXTURE_SIZES[quality], Gunmetal) && ok;
    }
    return ok;
}

// Chassis axes (x left, y up, z forward) to the model's (x, forward y, up z): the car turns the model half
// round about its up axis after standing it up.
gfx::Vector ModelPoint(float x, float y, float z)
{
    return {-x, z, y};
}

void ModelBox(Mesh& mesh, float x0, float y0, float z0, float x1, float y1, float z1)
{
    gfx::Vector a = ModelPoint(x0, y0, z0);
    gfx::Vector b = ModelPoint(x1, y1, z1);
    mesh.Box({std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
             {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)});
}

bool WriteBody(GameDirectory& directory)
{
    Mesh body;
    body.material = 0;
    ModelBox(body, HULL_MIN.x, HULL_MIN.y, HULL_MIN.z, HULL_MAX.x, 0.3f, HULL_MAX.z); // the tub
    ModelBox(body, -0.6f, 0.3f, 0.9f, 0.6f, 0.45f, HULL_MAX.z);                       // the bonnet
    ModelBox(body, -0.75f, 0.3f, 0.6f, 0.75f, 0.9f, 0.65f);                           // the windscreen frame
    ModelBox(body, -0.7f, 0.3f, -1.4f, -0.05f, 0.55f, -0.8f);                         // the seats
    ModelBox(body, 0.05f, 0.3f, -1.4f, 0.7f, 0.55f, -0.8f);
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            ModelBox(body, side * 0.8f, 0.0f, end * WHEEL_FORWARD - 0.5f, side * 1.25f, 0.12f,
                     end * WHEEL_FORWARD + 0.5f); // the mudguards
    body.material = 1;
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f})
            body.Cylinder(ModelPoint(side * (WHEEL_X - 0.1f), WHEEL_HEIGHT, end * WHEEL_FORWARD),
                          ModelPoint(side * (WHEEL_X + 0.1f), WHEEL_HEIGHT, end * WHEEL_FORWARD), WHEEL_RADIUS, 12);
    gfx::Clump* clump = SingleAtomicClump(GeometryOf(body, {TexturedMaterial(PAINT), TexturedMaterial(TYRE)}));
    return WriteClump(directory, String(LEVEL_FOLDER) + "kuebelwagen\\car.dff", *std::unique_ptr<gfx::Clump>(clump));
}

// One bone under the root carries the rim and its spokes; the animation turns it about the column (+Y).
bool WriteSteeringWheel(GameDirectory& directory)
{
    Mesh wheel;
    wheel.Cylinder({0.0f, -0.02f, 0.0f}, {0.0f, 0.02f, 0.0f}, 0.2f, 16);
    wheel.Box({-0.19f, -0.025f, -0.02f}, {0.19f, 0.025f, 0.02f});
    wheel.Box({-0.02f, -0.025f, -0.19f}, {0.02f, 0.025f, 0.0f});
    gfx::Geometry* geometry = GeometryOf(wheel, {TexturedMaterial(METAL)});
    gfx::Skin* skin = new gfx::Skin();
    skin->skinToBone.push_back(gfx::Matrix());
    skin->vertexWeights.resize(wheel.vertices.size());
    geometry->SetSkin(skin);

    auto clump = std::make_unique<gfx::Clump>();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* bone = new gfx::Frame();
    root->AddChild(bone);
    bone->SetHierarchy(new gfx::Hierarchy(1, 0));
    clump->SetFrame(root);
    clump->AddAtomic(new gfx::Atomic(root, geometry));
    geometry->Release();
    bool ok = WriteClump(directory, String(LEVEL_FOLDER) + "kuebelwagen\\car_steering.dff", *clump);

    gfx::Animation turn;
    turn.duration = 1.0f;
    turn.nodes.resize(1);
    const gfx::Vector column{0.0f, 1.0f, 0.0f};
    turn.nodes[0].push_back(gfx::Animation::Key{0.0f, gfx::KeyFrame{Skeleton::AxisAngle(column, STEERING_LOCK), {}}});
    turn.nodes[0].push_back(gfx::Animation::Key{0.5f, gfx::KeyFrame{Skeleton::AxisAngle(column, 0.0f), {}}});
    turn.nodes[0].push_back(gfx::Animation::Key{1.0f, gfx::KeyFrame{Skeleton::AxisAngle(column, -STEERING_LOCK), {}}});
    return WriteAnimation(directory, String(LEVEL_FOLDER) + "kuebelwagen\\car_steering.anm", turn) && ok;
}

bool WriteCollision(GameDirectory& directory)
{
    Mesh hull;
    hull.Box(HULL_MIN, HULL_MAX);
    gfx::Clump* clump = SingleAtomicClump(GeometryOf(hull, {TexturedMaterial("")}));
    return WriteClump(directory, String(LEVEL_FOLDER) + "kuebelwagen\\car_collision.dff",
                      *std::unique_ptr<gfx::Clump>(clump));
}

// A belt-fed gun on its pintle, the barrel along -Z from the pivot.
bool WriteGun(GameDirectory& directory)
{
    Mesh gun;
    gun.Box({-0.05f, -0.06f, -0.1f}, {0.05f, 0.06f, 0.35f});            // the receiver
    gun.Cylinder({0.0f, 0.0f, -0.1f}, {0.0f, 0.0f, -0.9f}, 0.025f, 8);  // the barrel
    gun.Cylinder({0.0f, 0.0f, -0.25f}, {0.0f, 0.0f, -0.75f}, 0.04f, 8); // its jacket
    gun.Box({-0.02f, -0.3f, -0.02f}, {0.02f, -0.06f, 0.02f});           // the pintle
    gun.Box({-0.12f, -0.1f, 0.0f}, {-0.05f, 0.02f, 0.12f});             // the drum
    gfx::Clump* clump = SingleAtomicClump(GeometryOf(gun, {TexturedMaterial(METAL)}));
    return WriteClump(directory, String(LEVEL_FOLDER) + "Kuebelwagen\\gun.dff", *std::unique_ptr<gfx::Clump>(clump));
}

} // namespace

bool BuildKuebelwagen(GameDirectory& directory)
{
    bool ok = WriteTextures(directory);
    ok = WriteBody(directory) && ok;
    ok = WriteSteeringWheel(directory) && ok;
    ok = WriteCollision(directory) && ok;
    return WriteGun(directory) && ok;
}
