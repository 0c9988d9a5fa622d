// The models of level 1's flight: the aircraft's cabin "objects\flugzeug_innen.dff" (a fuselage seen from
// inside, its floor at height 0, a door in its right side), the propeller "objects\flugzeug_propeller.dff"
// spinning by "objects\flugzeug_propeller.anm", the cloud billboard texture "Cloud_UV.bmp" (its own mask)
// and the direction arrow of the descent "misc\<quality>\hud\Arrow\pfeil.dff".
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/LevelTextures.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/Skeleton.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Hierarchy.h"

#include <cmath>
#include <memory>

namespace
{

constexpr int LEVEL = 1;
constexpr float HALF_WIDTH = 1.5f; // inside the cabin
constexpr float HEIGHT = 2.6f;
constexpr float HALF_LENGTH = 7.0f;
constexpr float DOOR_FROM = 2.0f; // along the right side, +x
constexpr float DOOR_TO = 3.4f;
constexpr float DOOR_HEIGHT = 2.1f;
constexpr float BLADE_LENGTH = 1.8f;
constexpr float SPIN_SECONDS = 0.3f; // a full turn
const gfx::Vector HUB{0.0f, 1.3f, HALF_LENGTH + 2.5f};
const char* const ARROW_TEXTURE = "pfeil.bmp";
const int ARROW_TEXTURE_SIZES[2] = {64, 32}; // by quality

// The walls face inward: the cabin is only ever seen from inside.
Mesh Cabin()
{
    Mesh mesh;
    mesh.prelit = 0xff202020;
    const float w = HALF_WIDTH;
    const float l = HALF_LENGTH;
    const gfx::Vector up{0.0f, HEIGHT, 0.0f};
    mesh.Quad({-w, 0.0f, l}, {2.0f * w, 0.0f, 0.0f}, {0.0f, 0.0f, -2.0f * l}, {0, 0, 1, 4});   // floor
    mesh.Quad({-w, HEIGHT, -l}, {2.0f * w, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f * l}, {0, 0, 1, 4}); // ceiling
    mesh.Quad({-w, 0.0f, l}, {0.0f, 0.0f, -2.0f * l}, up, {0, 0, 4, 1});                       // left side
    // The right side in three parts around the door.
    mesh.Quad({w, 0.0f, -l}, {0.0f, 0.0f, DOOR_FROM + l}, up, {0, 0, 2, 1});
    mesh.Quad({w, 0.0f, DOOR_TO}, {0.0f, 0.0f, l - DOOR_TO}, up);
    mesh.Quad({w, DOOR_HEIGHT, DOOR_FROM}, {0.0f, 0.0f, DOOR_TO - DOOR_FROM}, {0.0f, HEIGHT - DOOR_HEIGHT, 0.0f});
    mesh.Quad({-w, 0.0f, -l}, {2.0f * w, 0.0f, 0.0f}, up); // rear
    mesh.Quad({w, 0.0f, l}, {-2.0f * w, 0.0f, 0.0f}, up);  // front
    return mesh;
}

// Two crossed blades round the hub, in the hub's own axes; the blades turn about z.
Mesh Propeller()
{
    Mesh mesh;
    mesh.prelit = 0xff101010;
    mesh.Box({-0.08f, -BLADE_LENGTH, -0.03f}, {0.08f, BLADE_LENGTH, 0.03f});
    mesh.Box({-BLADE_LENGTH, -0.08f, -0.03f}, {BLADE_LENGTH, 0.08f, 0.03f});
    mesh.Box({-0.2f, -0.2f, -0.25f}, {0.2f, 0.2f, 0.1f});
    return mesh;
}

// The hub on a frame of its own under the root, the one node of the model's hierarchy.
gfx::Clump* PropellerClump()
{
    auto* clump = new gfx::Clump();
    gfx::Frame* root = new gfx::Frame();
    gfx::Frame* hub = new gfx::Frame();
    hub->GetModelling().pos = HUB;
    root->AddChild(hub);
    hub->SetHierarchy(new gfx::Hierarchy(1, 0));
    clump->SetFrame(root);
    gfx::Geometry* geometry = GeometryOf(Propeller(), {TexturedMaterial(LevelTextures::WOOD)});
    clump->AddAtomic(new gfx::Atomic(hub, geometry));
    geometry->Release();
    return clump;
}

// A full turn of the hub in thirds, where it stands.
gfx::Animation Spin()
{
    gfx::Animation spin;
    spin.duration = SPIN_SECONDS;
    spin.nodes.resize(1);
    for (int third = 0; third <= 3; ++third) {
        gfx::Animation::Key key;
        key.time = SPIN_SECONDS * float(third) / 3.0f;
        key.pose.rotation = Skeleton::AxisAngle({0.0f, 0.0f, 1.0f}, 120.0f * float(third));
        key.pose.translation = HUB;
        spin.nodes[0].push_back(key);
    }
    return spin;
}

// A soft white cloud on black: the picture is its own mask.
Paint CloudTexel(float u, float v)
{
    float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
    float puff = Noise::Fractal(u * 6.0f, v * 6.0f, 1201, 4);
    float cover = std::fmax(0.0f, std::fmin(1.0f, (1.0f - r) * 1.6f + (puff - 0.5f) * 1.2f));
    float shade = 0.85f + 0.15f * puff;
    return {shade * cover, shade * cover, shade * cover, 1.0f};
}

// A flat arrow pointing along -z in its own axes, lying in the x-z plane; the level colours it.
Mesh Arrow()
{
    Mesh mesh;
    mesh.prelit = 0xff404040;
    mesh.Box({-0.15f, -0.05f, -0.2f}, {0.15f, 0.05f, 0.8f});
    mesh.Triangle({-0.45f, 0.05f, -0.2f}, {0.45f, 0.05f, -0.2f}, {0.0f, 0.05f, -1.0f});
    mesh.Triangle({0.45f, -0.05f, -0.2f}, {-0.45f, -0.05f, -0.2f}, {0.0f, -0.05f, -1.0f});
    return mesh;
}

// Pale, with a darker rim: the level tints the arrow's material from green to red.
Paint ArrowTexel(float u, float v)
{
    float rim = std::fmax(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2.0f;
    return rim > 0.85f ? Paint{0.6f, 0.6f, 0.6f, 1} : Paint{1, 1, 1, 1};
}

} // namespace

bool BuildLevel1Models(GameDirectory& directory)
{
    String folder = LevelTextures::LevelFolder(LEVEL);
    std::unique_ptr<gfx::Clump> cabin(SingleAtomicClump(GeometryOf(Cabin(), {TexturedMaterial(LevelTextures::WOOD)})));
    bool ok = WriteClump(directory, folder + "objects\\flugzeug_innen.dff", *cabin);
    std::unique_ptr<gfx::Clump> propeller(PropellerClump());
    ok = WriteClump(directory, folder + "objects\\flugzeug_propeller.dff", *propeller) && ok;
    ok = WriteAnimation(directory, folder + "objects\\flugzeug_propeller.anm", Spin()) && ok;
    ok = LevelTextures::WriteTo(directory, folder, "Cloud_UV.bmp", CloudTexel) && ok;
    std::unique_ptr<gfx::Clump> arrow(SingleAtomicClump(GeometryOf(Arrow(), {TexturedMaterial(ARROW_TEXTURE)})));
    for (int quality = 0; quality < 2; ++quality) {
        String arrowFolder = String("game\\misc\\") + QUALITY_NAMES[quality] + "\\hud\\Arrow\\";
        ok = WriteClump(directory, arrowFolder + "pfeil.dff", *arrow) && ok;
        ok = WriteTexels(directory, arrowFolder + ARROW_TEXTURE, ARROW_TEXTURE_SIZES[quality], ArrowTexel) && ok;
    }
    return ok;
}
