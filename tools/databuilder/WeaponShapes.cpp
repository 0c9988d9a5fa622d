/*
 * Models the player's weapons out of boxes and cylinders, each tagged with the part it belongs to.
 * Shapes picks the list of solids for a weapon, and Build turns it into one mesh, looking up
 * material and texture area by part. The two Shape functions differ only in those lookups, while
 * Model adds tinted materials and wraps the mesh in a clump. Guns point along +z with y up and the
 * grenades stand along y. Muzzle holds its points as plain numbers, so a changed length in Shapes
 * has to be carried over there by hand.
 */
#include "tools/databuilder/WeaponShapes.h"

#include "tools/databuilder/ModelFiles.h"

#include "game/GameSettings.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Material.h"

namespace WeaponShapes
{

// Name reads PLAYER_WEAPON_NAMES with the same index that picks the shape. The assert compares
// only the counts, so the order of the two lists has to be kept in step by hand.
static_assert(COUNT == PLAYER_WEAPON_COUNT, "one shape for each of the player's weapons");

const char* const METAL_TEXTURE = "metal.bmp";
const char* const WOOD_TEXTURE = "stock.bmp";
const char* const REFLECTION_TEXTURE = "envmap.bmp";

namespace
{

constexpr float REFLECTION = 0.12f;

// The tint of each part's texture, in the order of the parts: the metal parts on the grey metal, the wooden
// ones on the walnut.
const gfx::Rgba PART_COLOURS[PART_COUNT] = {{70, 72, 82, 255},  {150, 152, 160, 255}, {255, 255, 255, 255},
                                            {78, 88, 120, 255}, {120, 62, 40, 255},   {120, 132, 70, 255}};
// Indexed by Part and read by both Model and the two-material Shape, so changing an entry moves
// that part between wood and metal in both.
const bool WOODEN[PART_COUNT] = {false, false, true, false, true, false};

// A solid: a box between two corners, tilted about x round the middle of its top by so many degrees, or a
// cylinder from one end to the other.
struct Solid {
    // Picks the material and the texture area in Build.
    Part part;
    bool round;
    gfx::Vector from;
    gfx::Vector to;
    float radius; // cylinders only
    float tilt;   // boxes only
};

using Solids = std::vector<Solid>;

// The corner to must be the upper one, since AddSolid takes its y as the top to tilt about.
Solid Block(Part part, gfx::Vector from, gfx::Vector to, float tilt = 0.0f)
{
    return {part, false, from, to, 0.0f, tilt};
}

// Has no tilt: a slanting tube is given by its two ends.
Solid Tube(Part part, gfx::Vector from, gfx::Vector to, float radius)
{
    return {part, true, from, to, radius, 0.0f};
}

// The trigger in its guard below the frame, just ahead of the grip.
void AddTrigger(Solids& parts, float top, float front)
{
    // Guard floor, front upright and trigger, all hung from top and measured back from front. With
    // the pistols' 0.004 and 0.03 the floor spans z -0.02 to 0.03 and the trigger ends 0.002 above
    // it. The back is left open towards the grip.
    parts.push_back(Block(RECEIVER, {-0.003f, top - 0.028f, front - 0.05f}, {0.003f, top - 0.022f, front}));
    parts.push_back(Block(RECEIVER, {-0.003f, top - 0.028f, front - 0.006f}, {0.003f, top, front}));
    parts.push_back(Block(BARREL, {-0.002f, top - 0.02f, front - 0.032f}, {0.002f, top, front - 0.026f}));
}

// A sight blade standing on top of the barrel or receiver.
Solid Sight(float top, float z, float height = 0.012f)
{
    // The given z is the front face of the blade; its thickness of 0.006 lies behind, so a blade
    // placed at the muzzle's z doesn't jut past it.
    return Block(RECEIVER, {-0.003f, top, z - 0.006f}, {0.003f, top + height, z});
}

// The barrel argument counts differently by kind: a revolver's muzzle lies at barrel + 0.07, a
// self-loader's at barrel + 0.008. So 0.05 gives the NAGANT 0.12 and 0.13 gives the M1911A1 0.138,
// the values Muzzle returns.
Solids Pistol(float barrel, bool revolver)
{
    Solids parts;
    if (revolver) {
        parts.push_back(Block(RECEIVER, {-0.011f, 0.005f, -0.05f}, {0.011f, 0.04f, 0.05f}));
        // The revolver's cylinder: its radius of 0.021 is nearly twice the frame's half width of
        // 0.011, so it bulges out on both sides.
        parts.push_back(Tube(MAGAZINE, {0.0f, 0.03f, -0.012f}, {0.0f, 0.03f, 0.035f}, 0.021f));
        parts.push_back(Tube(BARREL, {0.0f, 0.036f, 0.035f}, {0.0f, 0.036f, barrel + 0.07f}, 0.008f));
        parts.push_back(Sight(0.044f, barrel + 0.065f, 0.008f));
        parts.push_back(Block(BARREL, {-0.004f, 0.03f, -0.065f}, {0.004f, 0.05f, -0.048f}));
    } else {
        parts.push_back(Block(RECEIVER, {-0.012f, 0.018f, -0.06f}, {0.012f, 0.046f, barrel}));
        parts.push_back(Block(RECEIVER, {-0.011f, 0.0f, -0.055f}, {0.011f, 0.018f, barrel * 0.7f}));
        // Starts inside the slide, so that only the last 0.008 shows at the front.
        parts.push_back(Tube(BARREL, {0.0f, 0.032f, barrel - 0.02f}, {0.0f, 0.032f, barrel + 0.008f}, 0.007f));
        parts.push_back(Sight(0.046f, barrel - 0.004f, 0.006f));
        parts.push_back(Block(BARREL, {-0.009f, 0.046f, -0.058f}, {0.009f, 0.054f, -0.05f}));
        parts.push_back(Block(BARREL, {-0.004f, 0.03f, -0.07f}, {0.004f, 0.048f, -0.06f}));
    }
    parts.push_back(Block(GRIP, {-0.014f, -0.085f, -0.062f}, {0.014f, 0.006f, -0.022f}, 14.0f));
    parts.push_back(Block(MAGAZINE, {-0.012f, -0.094f, -0.066f}, {0.012f, -0.085f, -0.024f}, 14.0f));
    AddTrigger(parts, 0.004f, 0.03f);
    return parts;
}

// A rifle with a wooden stock from the butt to the fore-end; the self-loader with a box magazine below.
Solids Rifle(float length, bool scope, bool boxMagazine)
{
    // The length is the z of the muzzle, and the fore-end and its two bands scale with it. At 0.75
    // the wood ends at 0.465 and the front band at 0.462. The band stays on the wood only while
    // 0.02 of the length exceeds the band's 0.012, that is for lengths above 0.6.
    Solids parts = {Block(STOCK, {-0.021f, -0.085f, -0.36f}, {0.021f, 0.02f, -0.14f}, -6.0f),
                    Block(STOCK, {-0.016f, -0.04f, -0.15f}, {0.016f, 0.02f, -0.03f}),
                    Block(STOCK, {-0.019f, -0.012f, -0.04f}, {0.019f, 0.03f, length * 0.62f}),
                    Block(RECEIVER, {-0.015f, 0.02f, -0.06f}, {0.015f, 0.052f, 0.12f}),
                    Tube(BARREL, {0.0f, 0.035f, 0.1f}, {0.0f, 0.035f, length}, 0.009f),
                    Block(RECEIVER, {-0.021f, -0.014f, length * 0.35f}, {0.021f, 0.04f, length * 0.35f + 0.012f}),
                    Block(RECEIVER, {-0.021f, -0.014f, length * 0.6f}, {0.021f, 0.04f, length * 0.6f + 0.012f}),
                    Sight(0.044f, length - 0.012f),
                    Block(BARREL, {0.015f, 0.032f, 0.0f}, {0.05f, 0.042f, 0.012f}),
                    Tube(BARREL, {0.05f, 0.037f, 0.006f}, {0.058f, 0.037f, 0.006f}, 0.008f),
                    Block(STOCK, {-0.022f, -0.09f, -0.365f}, {0.022f, 0.022f, -0.355f}, -6.0f)};
    AddTrigger(parts, -0.012f, 0.035f);
    // The box reaches down to -0.075; the other rifles get a flat plate that ends at -0.024, just
    // under the stock.
    if (boxMagazine)
        parts.push_back(Block(MAGAZINE, {-0.013f, -0.075f, 0.0f}, {0.013f, -0.01f, 0.07f}));
    else
        parts.push_back(Block(MAGAZINE, {-0.012f, -0.024f, 0.0f}, {0.012f, -0.012f, 0.075f}));
    if (scope) {
        parts.push_back(Tube(BARREL, {0.0f, 0.09f, -0.07f}, {0.0f, 0.09f, 0.17f}, 0.016f));
        parts.push_back(Tube(BARREL, {0.0f, 0.09f, 0.14f}, {0.0f, 0.09f, 0.18f}, 0.021f));
        // The mounts rise from the receiver's top at 0.052 to 0.076, which is 0.002 into the scope
        // tube, whose underside lies at 0.074, so no gap shows.
        parts.push_back(Block(RECEIVER, {-0.006f, 0.052f, -0.02f}, {0.006f, 0.076f, -0.005f}));
        parts.push_back(Block(RECEIVER, {-0.006f, 0.052f, 0.09f}, {0.006f, 0.076f, 0.105f}));
    } else {
        parts.push_back(Sight(0.052f, -0.045f, 0.008f));
    }
    return parts;
}

// The two drum kinds share drum and butt and differ in the wood ahead of it and in the cover of
// the barrel.
enum SubmachineGunKind { FOLDING_STOCK, DRUM_AND_WOOD, DRUM_AND_GRIPS };

Solids SubmachineGun(float length, SubmachineGunKind kind)
{
    // The barrel takes over where the receiver ends at z 0.2, so the length must be greater than
    // that. Both sights start 0.001 below the top of their tube, at 0.04 on the barrel and 0.05 on
    // the receiver, so that they don't float above the curve.
    Solids parts = {Tube(RECEIVER, {0.0f, 0.03f, -0.08f}, {0.0f, 0.03f, 0.2f}, 0.021f),
                    Tube(BARREL, {0.0f, 0.03f, 0.2f}, {0.0f, 0.03f, length}, 0.011f),
                    Sight(0.04f, length - 0.01f, 0.018f), Sight(0.05f, -0.06f, 0.008f),
                    Block(BARREL, {-0.05f, 0.026f, 0.0f}, {-0.02f, 0.036f, 0.014f})};
    AddTrigger(parts, 0.01f, 0.03f);
    if (kind == FOLDING_STOCK) {
        parts.push_back(Block(GRIP, {-0.014f, -0.085f, -0.045f}, {0.014f, 0.012f, -0.005f}, 12.0f));
        parts.push_back(Block(RECEIVER, {-0.016f, -0.03f, 0.05f}, {0.016f, 0.012f, 0.1f}));
        parts.push_back(Block(MAGAZINE, {-0.012f, -0.2f, 0.058f}, {0.012f, -0.03f, 0.092f}));
        // Two struts run back from the receiver's rear end at -0.08, one on each side; the
        // shoulder plate overlaps their ends by 0.005.
        for (float side : {-1.0f, 1.0f})
            parts.push_back(
                Block(BARREL, {side * 0.017f - 0.004f, -0.01f, -0.34f}, {side * 0.017f + 0.004f, 0.004f, -0.08f}));
        parts.push_back(Block(BARREL, {-0.028f, -0.07f, -0.35f}, {0.028f, 0.01f, -0.335f}));
        // Leaves before the drum and the wooden butt, which belong to the other two kinds.
        return parts;
    }
    // The drum, its axis across the gun, below the receiver.
    parts.push_back(Tube(MAGAZINE, {-0.025f, -0.06f, 0.09f}, {0.025f, -0.06f, 0.09f}, 0.06f));
    parts.push_back(Block(STOCK, {-0.022f, -0.085f, -0.36f}, {0.022f, 0.03f, -0.12f}, -8.0f));
    if (kind == DRUM_AND_WOOD) {
        parts.push_back(Block(STOCK, {-0.02f, -0.03f, -0.13f}, {0.02f, 0.022f, 0.04f}));
        // A jacket round the thinner barrel: at length 0.45 it ends at 0.3825 and leaves the last
        // 0.0675 bare.
        parts.push_back(Tube(RECEIVER, {0.0f, 0.03f, 0.2f}, {0.0f, 0.03f, length * 0.85f}, 0.019f));
    } else {
        parts.push_back(Block(STOCK, {-0.016f, -0.04f, -0.13f}, {0.016f, 0.02f, -0.04f}));
        parts.push_back(Block(STOCK, {-0.014f, -0.09f, -0.045f}, {0.014f, 0.01f, -0.008f}, 12.0f));
        parts.push_back(Block(STOCK, {-0.013f, -0.085f, 0.2f}, {0.013f, 0.012f, 0.235f}, -6.0f));
        // Thickens the rear of the barrel, up to z 0.24 at length 0.4.
        parts.push_back(Tube(BARREL, {0.0f, 0.03f, 0.2f}, {0.0f, 0.03f, length * 0.6f}, 0.015f));
    }
    return parts;
}

// A light machine gun with its bipod folded forward; the DP-28 with its flat pan on top, the MG42 with its
// belt box on the side.
Solids MachineGun(bool pan)
{
    // Both guns share receiver, stock, grip and a barrel ending at 0.85, which is why Muzzle has a
    // single entry for them. The front sight's height is written as the barrel's axis plus its
    // radius.
    Solids parts = {Block(RECEIVER, {-0.026f, -0.01f, -0.12f}, {0.026f, 0.058f, 0.25f}),
                    Tube(BARREL, {0.0f, 0.03f, 0.25f}, {0.0f, 0.03f, 0.85f}, 0.011f),
                    Block(STOCK, {-0.024f, -0.08f, -0.44f}, {0.024f, 0.045f, -0.12f}, -6.0f),
                    Block(GRIP, {-0.014f, -0.1f, -0.06f}, {0.014f, -0.005f, -0.02f}, 12.0f),
                    Sight(0.03f + 0.011f, 0.82f, 0.02f),
                    Block(BARREL, {-0.045f, -0.005f, 0.6f}, {-0.038f, 0.01f, 0.84f}),
                    Block(BARREL, {0.038f, -0.005f, 0.6f}, {0.045f, 0.01f, 0.84f})};
    AddTrigger(parts, -0.01f, 0.01f);
    if (pan) {
        parts.push_back(Tube(BARREL, {0.0f, 0.03f, 0.25f}, {0.0f, 0.03f, 0.66f}, 0.022f));
        // A cylinder with an upright axis, wide and only 0.014 high, resting on the receiver's top
        // at 0.058.
        parts.push_back(Tube(MAGAZINE, {0.0f, 0.058f, 0.04f}, {0.0f, 0.072f, 0.04f}, 0.075f));
        parts.push_back(Tube(RECEIVER, {0.0f, 0.072f, 0.04f}, {0.0f, 0.078f, 0.04f}, 0.02f));
    } else {
        // A square jacket hides the barrel up to z 0.68; the belt box begins at x 0.026, flush
        // with the receiver's side.
        parts.push_back(Block(BARREL, {-0.024f, 0.005f, 0.25f}, {0.024f, 0.055f, 0.68f}));
        parts.push_back(Block(MAGAZINE, {0.026f, -0.06f, -0.02f}, {0.1f, 0.03f, 0.08f}));
        parts.push_back(Sight(0.058f, -0.08f, 0.012f));
    }
    return parts;
}

// Gives the solids by value, built afresh at each call. BAZOOKA has no case of its own: it takes
// the default, as does any index not listed.
Solids Shapes(int index)
{
    switch (index) {
    case M1911A1:
        return Pistol(0.13f, false);
    case NAGANT:
        return Pistol(0.05f, true);
    case LUGER:
        return Pistol(0.1f, false);
    case M1GARAND:
        return Rifle(0.75f, false, false);
    case GEWEHR43:
        return Rifle(0.7f, true, true);
    case MODEL98:
        return Rifle(0.8f, false, false);
    case MP40:
        return SubmachineGun(0.42f, FOLDING_STOCK);
    case PPSH41:
        return SubmachineGun(0.45f, DRUM_AND_WOOD);
    case TOMMYGUN:
        return SubmachineGun(0.4f, DRUM_AND_GRIPS);
    case DP28:
        return MachineGun(true);
    case MG42:
        return MachineGun(false);
    case F1LIMONKA:
        // The egg is two nested tubes: the wider one covers only the middle, from -0.01 to 0.02,
        // which gives the body a stepped bulge.
        return {Tube(PAINT, {0.0f, -0.03f, 0.0f}, {0.0f, 0.04f, 0.0f}, 0.028f),
                Tube(PAINT, {0.0f, -0.01f, 0.0f}, {0.0f, 0.02f, 0.0f}, 0.031f),
                Tube(RECEIVER, {0.0f, 0.04f, 0.0f}, {0.0f, 0.065f, 0.0f}, 0.009f),
                Block(RECEIVER, {0.006f, 0.03f, -0.006f}, {0.012f, 0.068f, 0.032f}),
                Tube(BARREL, {-0.025f, 0.058f, 0.0f}, {-0.009f, 0.058f, 0.0f}, 0.006f)};
    case STIEHLHANDGRANATE:
        return {Tube(STOCK, {0.0f, -0.18f, 0.0f}, {0.0f, 0.08f, 0.0f}, 0.014f),
                Tube(RECEIVER, {0.0f, -0.19f, 0.0f}, {0.0f, -0.175f, 0.0f}, 0.016f),
                Tube(PAINT, {0.0f, 0.08f, 0.0f}, {0.0f, 0.16f, 0.0f}, 0.034f)};
    default:
        // The flared end starts at 0.78, inside the main tube that runs to 0.8, and ends at 0.86,
        // the z that Muzzle returns.
        return {Tube(PAINT, {0.0f, 0.05f, -0.6f}, {0.0f, 0.05f, 0.8f}, 0.045f),
                Tube(PAINT, {0.0f, 0.05f, 0.78f}, {0.0f, 0.05f, 0.86f}, 0.056f),
                Tube(RECEIVER, {0.0f, 0.05f, -0.62f}, {0.0f, 0.05f, -0.56f}, 0.05f),
                Tube(RECEIVER, {0.0f, 0.05f, 0.2f}, {0.0f, 0.05f, 0.24f}, 0.05f),
                Block(STOCK, {-0.012f, -0.1f, -0.03f}, {0.012f, 0.01f, 0.0f}, 10.0f),
                Block(STOCK, {-0.012f, -0.09f, 0.25f}, {0.012f, 0.01f, 0.28f}, 10.0f),
                Block(STOCK, {-0.04f, -0.005f, -0.45f}, {0.04f, 0.03f, -0.25f}),
                Block(RECEIVER, {-0.01f, 0.09f, 0.1f}, {0.01f, 0.13f, 0.14f}),
                Block(BARREL, {-0.004f, -0.01f, 0.0f}, {0.004f, 0.005f, 0.05f})};
    }
}

// Adds one solid to the mesh under the material already set on it. Only a tilted box needs the
// detour through a mesh of its own.
void AddSolid(Mesh& mesh, const Solid& solid, int sides, const UvRect& uv)
{
    if (solid.round) {
        mesh.Cylinder(solid.from, solid.to, solid.radius, sides, uv);
        return;
    }
    // An exact comparison is enough, because an untilted block carries the literal 0 and not a
    // computed angle.
    if (solid.tilt == 0.0f) {
        mesh.Box(solid.from, solid.to, uv);
        return;
    }
    // Each box turns about its own top centre, so two boxes with the same tilt still don't move as
    // one body.
    gfx::Vector pivot{(solid.from.x + solid.to.x) * 0.5f, solid.to.y, (solid.from.z + solid.to.z) * 0.5f};
    Mesh box;
    // The temporary mesh starts out with its own settings, so the target's have to be copied
    // before the box is added.
    box.material = mesh.material;
    box.prelit = mesh.prelit;
    // Shifted so that the pivot is the origin, about which the rotation turns; placement.pos then
    // carries the box back. The pistol grip has its pivot at (0, 0.006, -0.042), so its local y
    // runs from -0.091 to 0.
    box.Box(solid.from - pivot, solid.to - pivot, uv);
    gfx::Matrix placement = gfx::Matrix::Rotation({1.0f, 0.0f, 0.0f}, solid.tilt);
    placement.pos = pivot;
    mesh.Append(box, placement);
}

Mesh Build(int index, const uint16_t materials[PART_COUNT], const UvRect uvs[PART_COUNT])
{
    Mesh mesh;
    // Set before the loop, since AddSolid copies it into the mesh of each tilted box.
    mesh.prelit = 0xff101010;
    // One count serves all cylinders of a weapon. The four with a wide drum, pan or tube get 10
    // sides, where 7 would show their corners.
    int sides = index == BAZOOKA || index == DP28 || index == PPSH41 || index == TOMMYGUN ? 10 : 7;
    for (const Solid& solid : Shapes(index)) {
        mesh.material = materials[solid.part];
        AddSolid(mesh, solid, sides, uvs[solid.part]);
    }
    return mesh;
}

} // namespace

// The index must lie from 0 to below PLAYER_WEAPON_COUNT.
const char* Name(int index)
{
    return PLAYER_WEAPON_NAMES[index];
}

Mesh Shape(int index)
{
    // Each part keeps its own number as its material, which is what Model's material list relies
    // on.
    const uint16_t materials[PART_COUNT] = {BARREL, RECEIVER, STOCK, MAGAZINE, GRIP, PAINT};
    const UvRect whole[PART_COUNT];
    return Build(index, materials, whole);
}

// For a mesh with materials of its own: the caller gives its numbers and texture areas for metal
// and wood. All metal parts then share one material, so the tints of PART_COLOURS don't apply
// here.
Mesh Shape(int index, uint16_t metal, uint16_t wood, const UvRect& metalUv, const UvRect& woodUv)
{
    uint16_t materials[PART_COUNT];
    UvRect uvs[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        materials[part] = WOODEN[part] ? wood : metal;
        uvs[part] = WOODEN[part] ? woodUv : metalUv;
    }
    return Build(index, materials, uvs);
}

// The placement is worked into the vertices, so a point from Muzzle needs the same placement to
// match the model. The caller takes over the clump.
gfx::Clump* Model(int index, const gfx::Matrix& placement)
{
    Mesh model;
    model.Append(Shape(index), placement);
    gfx::Material* materials[PART_COUNT];
    for (int part = 0; part < PART_COUNT; ++part) {
        // Made separately for each part, even where the textures are the same, because the colour
        // is set on the material itself.
        materials[part] = WOODEN[part] ? TexturedMaterial(WOOD_TEXTURE)
                                       : ReflectingMaterial(METAL_TEXTURE, REFLECTION_TEXTURE, REFLECTION);
        materials[part]->colour = PART_COLOURS[part];
    }
    // Must stand in the order of the Part values, because the faces from Shape name their material
    // by that number.
    gfx::Clump* clump = SingleAtomicClump(GeometryOf(model, {materials[BARREL], materials[RECEIVER], materials[STOCK],
                                                             materials[MAGAZINE], materials[GRIP], materials[PAINT]}));
    // The reflection is a material effect and has to be switched on at the atomic as well.
    clump->GetAtomics()[0]->SetMaterialEffects(true);
    return clump;
}

// The front end of the barrel or tube in the weapon's own space, before any placement; for the two
// grenades it is a point at the top, on the y axis. An index without a case gets the launcher's
// point, matching the default in Shapes.
gfx::Vector Muzzle(int index)
{
    switch (index) {
    case M1911A1:
        return {0.0f, 0.032f, 0.138f};
    case NAGANT:
        return {0.0f, 0.036f, 0.12f};
    case LUGER:
        return {0.0f, 0.032f, 0.108f};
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
        return {0.0f, 0.065f, 0.0f};
    case STIEHLHANDGRANATE:
        return {0.0f, 0.16f, 0.0f};
    default:
        return {0.0f, 0.05f, 0.86f};
    }
}

} // namespace WeaponShapes
