#pragma once

#include "tools/databuilder/Mesh.h"

namespace gfx
{
class Clump;
}

// The fourteen weapons of the game as low-poly solids, in the order of the player's weapon table
// (M1911A1 to Bazooka). A shape stands in its own space: the hand at the origin, the barrel along +z
// and the top up (+y), in metres.
namespace WeaponShapes
{

constexpr int COUNT = 14;

enum Index {
    M1911A1,
    NAGANT,
    LUGER,
    M1GARAND,
    GEWEHR43,
    MODEL98,
    MP40,
    PPSH41,
    TOMMYGUN,
    DP28,
    MG42,
    F1LIMONKA,
    STIEHLHANDGRANATE,
    BAZOOKA
};

// The parts a weapon is made of, each in a colour of its own: the barrel in dark blued steel, the receiver in
// lighter steel, the stock in walnut, the magazine in blue-black, the grip in dark brown, and the painted
// bodies of the grenades and the launcher in olive.
enum Part { BARREL, RECEIVER, STOCK, MAGAZINE, GRIP, PAINT, PART_COUNT };

// The textures of a weapon's folder, which its parts' materials tint.
extern const char* const METAL_TEXTURE;
extern const char* const WOOD_TEXTURE;
extern const char* const REFLECTION_TEXTURE;

// The model folder name, as the player control loads it.
const char* Name(int index);

// The shape with each part on the material of its number.
Mesh Shape(int index);
// The shape with its metal parts on one material and region of the texture, its wooden parts on another.
Mesh Shape(int index, uint16_t metal, uint16_t wood, const UvRect& metalUv = {}, const UvRect& woodUv = {});
// The shape placed by the matrix as a model with a material for each part, the metal reflecting.
gfx::Clump* Model(int index, const gfx::Matrix& placement);
// Where the shot leaves: the front of the barrel (for grenades, the top of the grenade).
gfx::Vector Muzzle(int index);

} // namespace WeaponShapes
