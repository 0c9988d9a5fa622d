// The player's weapons as seen in the hand: "weapons\<quality>\<Name>\<Name>.dff" with their textures in
// the same folder, and the thrown F1 grenade "Handgranate.dff". The player control turns a model half
// round about y before it shows it, so the models point their barrels along -z.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/WeaponShapes.h"

#include "platform/gfx/Clump.h"

#include <cmath>
#include <memory>

namespace
{

const int TEXTURE_SIZES[2] = {128, 64}; // by quality

Paint Metal(float u, float v)
{
    float n = Noise::Tiled(u * 16.0f, v * 16.0f, 16, 601, 3);
    // Mid grey: each metal part tints it to its own steel.
    return Mix({0.42f, 0.42f, 0.44f, 1}, {0.62f, 0.62f, 0.66f, 1}, n);
}

Paint Walnut(float u, float v)
{
    float grain = Noise::Tiled(u * 4.0f, v * 40.0f, 4, 602, 3);
    float rings = 0.5f + 0.5f * std::sin((u * 6.0f + grain * 3.0f) * 6.2831853f);
    return Mix({0.30f, 0.17f, 0.08f, 1}, {0.48f, 0.29f, 0.14f, 1}, rings * 0.6f + grain * 0.4f);
}

// A sphere map of a bright sky over dark ground.
Paint Surroundings(float u, float v)
{
    float dx = u - 0.5f;
    float dy = v - 0.5f;
    float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2.0f);
    Paint sky = Mix({0.85f, 0.9f, 1.0f, 1}, {0.45f, 0.55f, 0.7f, 1}, r);
    return dy > 0.1f ? Mix(sky, {0.15f, 0.13f, 0.1f, 1}, std::min(1.0f, (dy - 0.1f) * 4.0f)) : sky;
}

String Folder(int quality, const char* name)
{
    return String("game\\weapons\\") + QUALITY_NAMES[quality] + "\\" + name + "\\";
}

bool WriteTextures(GameDirectory& directory, const String& folder, int size)
{
    bool ok = WriteTexels(directory, folder + WeaponShapes::METAL_TEXTURE, size, Metal);
    ok = WriteTexels(directory, folder + WeaponShapes::WOOD_TEXTURE, size, Walnut) && ok;
    return WriteTexels(directory, folder + WeaponShapes::REFLECTION_TEXTURE, size, Surroundings) && ok;
}

} // namespace

bool BuildWeapons(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        for (int index = 0; index < WeaponShapes::COUNT; ++index) {
            const char* name = WeaponShapes::Name(index);
            String folder = Folder(quality, name);
            std::unique_ptr<gfx::Clump> model(
                WeaponShapes::Model(index, gfx::Matrix::Rotation({0.0f, 1.0f, 0.0f}, 180.0f)));
            ok = WriteTextures(directory, folder, TEXTURE_SIZES[quality]) && ok;
            ok = WriteClump(directory, folder + name + ".dff", *model) && ok;
            // The F1 grenade in flight has a file of its own; the stick grenade flies as it is held.
            if (index == WeaponShapes::F1LIMONKA)
                ok = WriteClump(directory, folder + "Handgranate.dff", *model) && ok;
        }
    }
    return ok;
}
