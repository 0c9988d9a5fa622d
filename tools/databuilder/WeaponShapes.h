#pragma once

#include "tools/databuilder/Mesh.h"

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

// The model folder name, as the player control loads it.
const char* Name(int index);

// Metal parts take the first material and region, wooden parts the second.
Mesh Shape(int index, uint16_t metal, uint16_t wood, const UvRect& metalUv = {}, const UvRect& woodUv = {});
// Where the shot leaves: the front of the barrel (for grenades, the top of the grenade).
gfx::Vector Muzzle(int index);

} // namespace WeaponShapes
