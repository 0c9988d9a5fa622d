// The pick-ups lying in the levels: each weapon as "weapons\<quality>\<name>\<name>_item.dff", made from the
// weapon's own shape with the textures of its folder, the ammunition boxes "weapons\<quality>\ammo\*.dff" and
// the two health kits "items\objects\Health_Kit_small.dff" and "Health_Kit_big.dff".
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/WeaponShapes.h"

#include "platform/gfx/Clump.h"

#include <cctype>
#include <memory>

namespace
{

const int TEXTURE_SIZES[2] = {64, 32}; // by quality
// The health kits' texture folders, which are named differently from the quality folders of the
// weapons.
const char* const TEXTURE_FOLDERS[2] = {"texturesHigh", "texturesLow"};

// The ammunition boxes; "thommygun" is the name the game asks for.
const char* const AMMO_BOXES[] = {"ammo_bazooka", "ammo_gewehr", "ammo_pistole",  "ammo_dp28",
                                  "ammo_m1911",   "ammo_m1",     "ammo_mg42",     "ammo_mp40",
                                  "ammo_nagant",  "ammo_ppsh41", "ammo_thommygun"};

// The cast matters: std::tolower is undefined for a negative char other than EOF.
String Lower(const char* text)
{
    String lower(text);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A pale bar across the middle, 0.6 of the width by 0.2 of the height, on mottled olive.
Paint OliveTin(float u, float v)
{
    float n = Noise::Tiled(u * 8.0f, v * 8.0f, 8, 611, 3);
    bool stencil = v > 0.4f && v < 0.6f && u > 0.2f && u < 0.8f;
    return stencil ? Paint{0.85f, 0.8f, 0.55f, 1} : Mix({0.22f, 0.26f, 0.13f, 1}, {0.32f, 0.36f, 0.2f, 1}, n);
}

// Two bars, each 0.6 long and 0.2 wide, crossing in the middle of the picture; either one makes
// the texel red.
Paint FirstAidBox(float u, float v)
{
    bool cross = (u > 0.4f && u < 0.6f && v > 0.2f && v < 0.8f) || (v > 0.4f && v < 0.6f && u > 0.2f && u < 0.8f);
    return cross ? Paint{0.8f, 0.08f, 0.06f, 1} : Paint{0.92f, 0.92f, 0.88f, 1};
}

// The box is centred in x and z but stands on y = 0, so its origin is at the middle of its base.
// The caller owns the returned clump.
gfx::Clump* BoxModel(const char* texture, const gfx::Vector& size)
{
    Mesh mesh;
    mesh.Box({-size.x * 0.5f, 0.0f, -size.z * 0.5f}, {size.x * 0.5f, size.y, size.z * 0.5f});
    return SingleAtomicClump(GeometryOf(mesh, {TexturedMaterial(texture)}));
}

// Writes what differs by quality: the weapon items, the ammunition and the kits' texture. The
// kits' models are left to BuildItems, as both qualities share them.
bool BuildQuality(GameDirectory& directory, int quality)
{
    String weapons = String("game\\weapons\\") + QUALITY_NAMES[quality] + "\\";
    bool ok = true;
    for (int index = 0; index < WeaponShapes::COUNT; ++index) {
        // The lowered name serves as folder and as file name alike.
        String name = Lower(WeaponShapes::Name(index));
        // The weapon lying level, its grip at the origin, coloured as in the hand.
        std::unique_ptr<gfx::Clump> model(WeaponShapes::Model(index, gfx::Matrix::Rotation({0.0f, 1.0f, 0.0f}, 0.0f)));
        ok = WriteClump(directory, weapons + name + "\\" + name + "_item.dff", *model) && ok;
    }
    ok = WriteTexels(directory, weapons + "ammo\\ammo.bmp", TEXTURE_SIZES[quality], OliveTin) && ok;
    // One model serves for all the ammunition: it is written under each name, and every copy
    // refers to the same ammo.bmp beside it.
    std::unique_ptr<gfx::Clump> box(BoxModel("ammo.bmp", {0.4f, 0.25f, 0.25f}));
    for (const char* name : AMMO_BOXES)
        ok = WriteClump(directory, weapons + "ammo\\" + name + ".dff", *box) && ok;
    String kits = String("game\\items\\") + TEXTURE_FOLDERS[quality] + "\\healthkit.bmp";
    return WriteTexels(directory, kits, TEXTURE_SIZES[quality], FirstAidBox) && ok;
}

} // namespace

// Both qualities are built even if the first fails, since the second call stands before "&& ok".
// The kits' models name their texture without a folder, so the same two files go with the high and
// the low picture.
bool BuildItems(GameDirectory& directory)
{
    bool ok = BuildQuality(directory, 0);
    ok = BuildQuality(directory, 1) && ok;
    std::unique_ptr<gfx::Clump> small(BoxModel("healthkit.bmp", {0.35f, 0.12f, 0.25f}));
    std::unique_ptr<gfx::Clump> big(BoxModel("healthkit.bmp", {0.55f, 0.18f, 0.4f}));
    ok = WriteClump(directory, "game\\items\\objects\\Health_Kit_small.dff", *small) && ok;
    return WriteClump(directory, "game\\items\\objects\\Health_Kit_big.dff", *big) && ok;
}
