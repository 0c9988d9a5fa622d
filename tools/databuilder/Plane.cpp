// The plane that circles above the village: "items\objects\me109.dff", a low-poly fighter skinned whole to the
// one bone of its skeleton, and "items\objects\me109.anm", which flies that bone round a banked circle once
// in its duration, so that the looping animation is the whole flight.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/PictureFiles.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Skin.h"

#include <cmath>
#include <memory>

namespace
{

constexpr float RADIUS = 90.0f;
constexpr float LAP_SECONDS = 24.0f;
constexpr int KEYS = 48;
constexpr float BANK = 0.35f; // radians, into the turn
const int TEXTURE_SIZES[2] = {64, 32};
const char* const TEXTURE_FOLDERS[2] = {"texturesHigh", "texturesLow"};

Paint Livery(float u, float v)
{
    bool cross = std::fabs(u - 0.5f) < 0.06f || std::fabs(v - 0.5f) < 0.06f;
    return cross ? Paint{0.1f, 0.1f, 0.1f, 1} : Mix({0.42f, 0.45f, 0.38f, 1}, {0.55f, 0.6f, 0.62f, 1}, v);
}

// Nose along +z, wings along x.
Mesh Fighter()
{
    Mesh mesh;
    mesh.Box({-0.5f, -0.5f, -4.0f}, {0.5f, 0.6f, 4.5f});
    mesh.Box({-5.0f, -0.3f, 0.2f}, {5.0f, -0.1f, 2.0f});
    mesh.Box({-1.8f, 0.0f, -4.0f}, {1.8f, 0.12f, -3.2f});
    mesh.Box({-0.08f, 0.1f, -4.0f}, {0.08f, 1.5f, -3.1f});
    mesh.Box({-0.3f, 0.6f, 0.5f}, {0.3f, 1.0f, 1.8f});
    return mesh;
}

gfx::Quaternion About(const gfx::Vector& axis, float angle)
{
    float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

gfx::Quaternion Product(const gfx::Quaternion& a, const gfx::Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

std::unique_ptr<gfx::Clump> PlaneModel()
{
    Mesh mesh = Fighter();
    gfx::Geometry* geometry = GeometryOf(mesh, {TexturedMaterial("me109.bmp")});
    gfx::Skin* skin = new gfx::Skin();
    skin->skinToBone.push_back(gfx::Matrix());
    skin->vertexWeights.resize(mesh.vertices.size());
    geometry->SetSkin(skin);
    auto clump = std::make_unique<gfx::Clump>();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* bone = new gfx::Frame();
    root->AddChild(bone);
    bone->SetHierarchy(new gfx::Hierarchy(1, 0));
    clump->SetFrame(root);
    clump->AddAtomic(new gfx::Atomic(root, geometry));
    geometry->Release();
    return clump;
}

// Counter-clockwise seen from above, the nose along the direction of flight, banked into the turn.
gfx::Animation Circle()
{
    gfx::Animation animation;
    animation.duration = LAP_SECONDS;
    animation.nodes.resize(1);
    for (int key = 0; key <= KEYS; ++key) {
        float t = LAP_SECONDS * float(key) / float(KEYS);
        float a = 6.2831853f * float(key) / float(KEYS);
        gfx::Quaternion heading = About({0.0f, 1.0f, 0.0f}, -a);
        gfx::Quaternion bank = About({0.0f, 0.0f, 1.0f}, -BANK);
        animation.nodes[0].push_back({t, {Product(heading, bank), {RADIUS * std::cos(a), 0.0f, RADIUS * std::sin(a)}}});
    }
    return animation;
}

} // namespace

bool BuildPlane(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String texture = String("game\\items\\") + TEXTURE_FOLDERS[quality] + "\\me109.bmp";
        ok = WriteTexels(directory, texture, TEXTURE_SIZES[quality], Livery) && ok;
    }
    ok = WriteClump(directory, "game\\items\\objects\\me109.dff", *PlaneModel()) && ok;
    return WriteAnimation(directory, "game\\items\\objects\\me109.anm", Circle()) && ok;
}
