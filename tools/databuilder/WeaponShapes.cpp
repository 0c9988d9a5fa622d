#include "tools/databuilder/WeaponShapes.h"

#include "game/GameSettings.h"

namespace WeaponShapes
{

static_assert(COUNT == PLAYER_WEAPON_COUNT, "one shape for each of the player's weapons");

namespace
{

// A solid: a box between two corners or a cylinder along z from one end to the other.
struct Solid {
    bool wooden;
    bool round;
    gfx::Vector from;
    gfx::Vector to;
    float radius; // cylinders only
};

using Solids = std::vector<Solid>;

Solid Metal(gfx::Vector from, gfx::Vector to)
{
    return {false, false, from, to, 0.0f};
}

Solid Wood(gfx::Vector from, gfx::Vector to)
{
    return {true, false, from, to, 0.0f};
}

Solid Tube(gfx::Vector from, gfx::Vector to, float radius, bool wooden = false)
{
    return {wooden, true, from, to, radius};
}

Solids Pistol(float barrel, bool revolver)
{
    Solids parts = {Metal({-0.014f, 0.02f, -0.05f}, {0.014f, 0.05f, barrel}),
                    Wood({-0.013f, -0.09f, -0.05f}, {0.013f, 0.02f, -0.01f}),
                    Metal({-0.004f, -0.02f, -0.01f}, {0.004f, 0.0f, 0.03f})};
    if (revolver) {
        parts.push_back(Tube({0.0f, 0.035f, -0.01f}, {0.0f, 0.035f, 0.04f}, 0.022f));
        parts.push_back(Tube({0.0f, 0.045f, 0.04f}, {0.0f, 0.045f, barrel + 0.06f}, 0.008f));
    }
    return parts;
}

Solids Rifle(float length, bool scope)
{
    Solids parts = {Wood({-0.022f, -0.06f, -0.32f}, {0.022f, 0.01f, 0.02f}),
                    Wood({-0.02f, -0.01f, 0.02f}, {0.02f, 0.03f, length * 0.55f}),
                    Metal({-0.018f, 0.01f, -0.05f}, {0.018f, 0.05f, 0.12f}),
                    Tube({0.0f, 0.035f, 0.1f}, {0.0f, 0.035f, length}, 0.009f)};
    if (scope) {
        parts.push_back(Tube({0.0f, 0.085f, -0.06f}, {0.0f, 0.085f, 0.16f}, 0.017f));
        parts.push_back(Metal({-0.006f, 0.05f, 0.0f}, {0.006f, 0.07f, 0.08f}));
    }
    return parts;
}

Solids SubmachineGun(float length, bool woodenStock, bool drum)
{
    Solids parts = {Tube({0.0f, 0.03f, -0.08f}, {0.0f, 0.03f, length * 0.55f}, 0.024f),
                    Tube({0.0f, 0.03f, length * 0.55f}, {0.0f, 0.03f, length}, 0.009f),
                    Metal({-0.012f, -0.08f, -0.03f}, {0.012f, 0.01f, 0.0f}),
                    Metal({-0.012f, 0.05f, -0.04f}, {0.012f, 0.07f, -0.01f}),
                    Metal({-0.004f, 0.05f, length * 0.5f}, {0.004f, 0.075f, length * 0.5f + 0.015f}),
                    Metal({0.02f, 0.02f, -0.03f}, {0.065f, 0.036f, -0.01f})};
    if (woodenStock)
        parts.push_back(Wood({-0.022f, -0.07f, -0.34f}, {0.022f, 0.03f, -0.06f}));
    else
        parts.push_back(Metal({-0.006f, -0.02f, -0.34f}, {0.006f, 0.02f, -0.06f}));
    if (drum)
        parts.push_back(Tube({-0.03f, -0.04f, 0.1f}, {0.03f, -0.04f, 0.1f}, 0.06f));
    else
        parts.push_back(Metal({-0.012f, -0.2f, 0.06f}, {0.012f, 0.01f, 0.1f}));
    return parts;
}

Solids MachineGun(bool pan)
{
    Solids parts = {Metal({-0.03f, -0.01f, -0.12f}, {0.03f, 0.06f, 0.25f}),
                    Tube({0.0f, 0.03f, 0.25f}, {0.0f, 0.03f, 0.85f}, pan ? 0.012f : 0.025f),
                    Wood({-0.025f, -0.07f, -0.42f}, {0.025f, 0.04f, -0.12f}),
                    Metal({-0.012f, -0.09f, -0.04f}, {0.012f, 0.0f, -0.01f}),
                    Metal({-0.05f, -0.2f, 0.6f}, {-0.04f, 0.02f, 0.62f}),
                    Metal({0.04f, -0.2f, 0.6f}, {0.05f, 0.02f, 0.62f})};
    if (pan)
        parts.push_back(Tube({0.0f, 0.07f, 0.05f}, {0.0f, 0.09f, 0.05f}, 0.12f));
    else
        parts.push_back(Metal({0.03f, -0.02f, 0.02f}, {0.12f, 0.03f, 0.1f}));
    return parts;
}

Solids Shapes(int index)
{
    switch (index) {
    case M1911A1:
        return Pistol(0.14f, false);
    case NAGANT:
        return Pistol(0.05f, true);
    case LUGER:
        return Pistol(0.1f, false);
    case M1GARAND:
        return Rifle(0.75f, false);
    case GEWEHR43:
        return Rifle(0.7f, true);
    case MODEL98:
        return Rifle(0.8f, false);
    case MP40:
        return SubmachineGun(0.42f, false, false);
    case PPSH41:
        return SubmachineGun(0.45f, true, true);
    case TOMMYGUN:
        return SubmachineGun(0.4f, true, true);
    case DP28:
        return MachineGun(true);
    case MG42:
        return MachineGun(false);
    case F1LIMONKA:
        return {Tube({0.0f, -0.03f, 0.0f}, {0.0f, 0.05f, 0.0f}, 0.028f),
                Metal({-0.008f, 0.05f, -0.008f}, {0.008f, 0.07f, 0.008f}),
                Metal({0.006f, 0.03f, -0.006f}, {0.012f, 0.07f, 0.03f})};
    case STIEHLHANDGRANATE:
        return {Tube({0.0f, -0.18f, 0.0f}, {0.0f, 0.08f, 0.0f}, 0.014f, true),
                Tube({0.0f, 0.08f, 0.0f}, {0.0f, 0.16f, 0.0f}, 0.034f)};
    default:
        return {Tube({0.0f, 0.05f, -0.6f}, {0.0f, 0.05f, 0.8f}, 0.045f),
                Tube({0.0f, 0.05f, 0.8f}, {0.0f, 0.05f, 0.86f}, 0.055f),
                Wood({-0.012f, -0.1f, -0.03f}, {0.012f, 0.01f, 0.0f}),
                Wood({-0.04f, 0.0f, -0.45f}, {0.04f, 0.03f, -0.25f}),
                Metal({-0.01f, 0.09f, 0.1f}, {0.01f, 0.13f, 0.14f})};
    }
}

} // namespace

const char* Name(int index)
{
    return PLAYER_WEAPON_NAMES[index];
}

Mesh Shape(int index, uint16_t metal, uint16_t wood, const UvRect& metalUv, const UvRect& woodUv)
{
    Mesh mesh;
    mesh.prelit = 0xff101010;
    for (const Solid& part : Shapes(index)) {
        mesh.material = part.wooden ? wood : metal;
        const UvRect& uv = part.wooden ? woodUv : metalUv;
        if (part.round)
            mesh.Cylinder(part.from, part.to, part.radius, index == BAZOOKA || index == DP28 ? 10 : 7, uv);
        else
            mesh.Box(part.from, part.to, uv);
    }
    return mesh;
}

gfx::Vector Muzzle(int index)
{
    switch (index) {
    case M1911A1:
        return {0.0f, 0.035f, 0.14f};
    case NAGANT:
        return {0.0f, 0.045f, 0.11f};
    case LUGER:
        return {0.0f, 0.035f, 0.1f};
    case M1GARAND:
        return {0.0f, 0.035f, 0.75f};
    case GEWEHR43:
        return {0.0f, 0.035f, 0.7f};
    case MODEL98:
        return {0.0f, 0.035f, 0.8f};
    case MP40:
        return {0.0f, 0.03f, 0.42f};
    case PPSH41:
        return {0.0f, 0.03f, 0.45f};
    case TOMMYGUN:
        return {0.0f, 0.03f, 0.4f};
    case DP28:
    case MG42:
        return {0.0f, 0.03f, 0.85f};
    case F1LIMONKA:
        return {0.0f, 0.07f, 0.0f};
    case STIEHLHANDGRANATE:
        return {0.0f, 0.16f, 0.0f};
    default:
        return {0.0f, 0.05f, 0.86f};
    }
}

} // namespace WeaponShapes
