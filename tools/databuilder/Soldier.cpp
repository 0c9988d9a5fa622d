// The enemy soldier: one skinned low-poly figure on the skeleton of Skeleton.h, dressed by a texture per
// faction and carrying the weapon of its kind in the right hand. Each part is bound whole to one bone.
// In the bind pose the arms hang and the weapon points down along the forearm, so that the held poses
// of the animations, forearms turned forward, bring it level.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Mesh.h"
#include "tools/databuilder/ModelFiles.h"
#include "tools/databuilder/Noise.h"
#include "tools/databuilder/PictureFiles.h"
#include "tools/databuilder/Skeleton.h"
#include "tools/databuilder/SoldierFiles.h"
#include "tools/databuilder/WeaponShapes.h"

#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Skin.h"

#include <cmath>
#include <memory>

namespace
{

using namespace Skeleton;
using gfx::Vector;

const int TEXTURE_SIZES[2] = {128, 64}; // by quality

// Regions of the figure's texture.
const UvRect JACKET{0.0f, 0.0f, 0.5f, 0.5f};
// The regions touch but do not overlap. Both sides use them: DressTexel paints by region and the
// figure's boxes take their texture coordinates from them.
const UvRect TROUSERS{0.5f, 0.0f, 1.0f, 0.5f};
const UvRect SKIN{0.0f, 0.5f, 0.25f, 0.75f};
const UvRect HEADGEAR{0.25f, 0.5f, 0.5f, 0.75f};
const UvRect LEATHER{0.5f, 0.5f, 0.75f, 0.75f};
const UvRect WOOD{0.75f, 0.5f, 1.0f, 0.75f};
const UvRect METAL{0.0f, 0.75f, 0.25f, 1.0f};
const UvRect FACE{0.25f, 0.75f, 0.5f, 1.0f};

// What sets one faction's soldier apart. The shape of the figure is shared, except for the
// headgear and the weapon.
struct Dress {
    const char* texture;
    Paint jacket;
    Paint trousers;
    Paint headgear;
    bool cap; // an officer's peaked cap instead of a helmet
    bool camouflage;
    int weapons[SoldierFiles::KIND_COUNT]; // by kind: smg, mg, sniper, grenade, bazooka
};

// The place in each list is the kind of soldier, in the order given at Dress::weapons.
constexpr int AXIS_WEAPONS[5] = {WeaponShapes::MP40, WeaponShapes::MG42, WeaponShapes::GEWEHR43,
                                 WeaponShapes::STIEHLHANDGRANATE, WeaponShapes::BAZOOKA};
constexpr int US_WEAPONS[5] = {WeaponShapes::TOMMYGUN, WeaponShapes::MG42, WeaponShapes::M1GARAND,
                               WeaponShapes::F1LIMONKA, WeaponShapes::BAZOOKA};
constexpr int SOVIET_WEAPONS[5] = {WeaponShapes::PPSH41, WeaponShapes::DP28, WeaponShapes::MODEL98,
                                   WeaponShapes::F1LIMONKA, WeaponShapes::BAZOOKA};

// Taking the list as a reference to an array of five makes a list of another length fail to
// compile.
Dress MakeDress(const char* texture, Paint jacket, Paint trousers, Paint headgear, bool cap, bool camouflage,
                const int (&weapons)[5])
{
    // An array member cannot be initialized from another array, so the weapons are copied one by
    // one. If KIND_COUNT changes, the 5 here and in the lists has to follow.
    Dress dress{texture, jacket, trousers, headgear, cap, camouflage, {}};
    for (int i = 0; i < 5; ++i)
        dress.weapons[i] = weapons[i];
    return dress;
}

// In faction order, then the boss.
const Dress DRESSES[SoldierFiles::FACTION_COUNT + 1] = {
    MakeDress("SoldatTrooper.bmp", {0.40f, 0.43f, 0.38f, 1}, {0.36f, 0.38f, 0.34f, 1}, {0.33f, 0.36f, 0.32f, 1}, false,
              false, AXIS_WEAPONS),
    MakeDress("SoldatOfficer.bmp", {0.46f, 0.48f, 0.42f, 1}, {0.30f, 0.31f, 0.30f, 1}, {0.40f, 0.42f, 0.38f, 1}, true,
              false, AXIS_WEAPONS),
    MakeDress("SSTrooper.bmp", {0.38f, 0.36f, 0.26f, 1}, {0.28f, 0.29f, 0.26f, 1}, {0.30f, 0.32f, 0.28f, 1}, false,
              true, AXIS_WEAPONS),
    MakeDress("SSOfficer.bmp", {0.17f, 0.17f, 0.19f, 1}, {0.14f, 0.14f, 0.16f, 1}, {0.15f, 0.15f, 0.17f, 1}, true,
              false, AXIS_WEAPONS),
    MakeDress("GI1.bmp", {0.42f, 0.40f, 0.26f, 1}, {0.50f, 0.45f, 0.32f, 1}, {0.36f, 0.37f, 0.24f, 1}, false, false,
              US_WEAPONS),
    MakeDress("GI2.bmp", {0.34f, 0.35f, 0.22f, 1}, {0.34f, 0.35f, 0.22f, 1}, {0.32f, 0.34f, 0.21f, 1}, false, false,
              US_WEAPONS),
    MakeDress("SovTrooper.bmp", {0.55f, 0.50f, 0.33f, 1}, {0.45f, 0.42f, 0.28f, 1}, {0.40f, 0.42f, 0.27f, 1}, false,
              false, SOVIET_WEAPONS),
    MakeDress("SovOfficer.bmp", {0.47f, 0.46f, 0.30f, 1}, {0.22f, 0.22f, 0.30f, 1}, {0.40f, 0.40f, 0.28f, 1}, true,
              false, SOVIET_WEAPONS),
    MakeDress("HerrOber.bmp", {0.12f, 0.12f, 0.14f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.14f, 0.14f, 0.16f, 1}, true, false,
              AXIS_WEAPONS),
};
// The boss has no faction number; his dress is the row after the last faction's.
constexpr int BOSS_DRESS = SoldierFiles::FACTION_COUNT;

// The upper edges are left out so that a shared edge belongs to one region: u 0.5 at v 0.2 is
// trousers, not jacket.
bool Inside(const UvRect& r, float u, float v)
{
    return u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1;
}

// Darkens the base by a fine noise, at most halfway to 70 percent for a weave of 1: 0.40 then
// drops to 0.34. Each caller passes its own seed, so the patterns of the regions differ.
Paint Cloth(const Paint& base, float u, float v, uint32_t seed)
{
    float weave = Noise::Fractal(u * 40.0f, v * 40.0f, seed, 2);
    return Mix(base, {base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, 1}, weave * 0.5f);
}

Paint FaceTexel(float u, float v)
{
    float x = (u - FACE.u0) / (FACE.u1 - FACE.u0);
    float y = (v - FACE.v0) / (FACE.v1 - FACE.v0);
    // The same colour as the SKIN region in DressTexel, so that the face's panel does not stand
    // out from the head behind it. Change both together.
    Paint skin{0.80f, 0.62f, 0.50f, 1};
    // The inner distance from the middle mirrors the test, which makes two eyes out of one:
    // centred at x 0.32 and 0.68, each 0.12 wide.
    bool eye = std::fabs(y - 0.4f) < 0.05f && std::fabs(std::fabs(x - 0.5f) - 0.18f) < 0.06f;
    bool mouth = std::fabs(y - 0.75f) < 0.025f && std::fabs(x - 0.5f) < 0.15f;
    return eye ? Paint{0.15f, 0.12f, 0.1f, 1} : mouth ? Paint{0.55f, 0.35f, 0.3f, 1} : skin;
}

Paint DressTexel(const Dress& dress, float u, float v)
{
    if (Inside(JACKET, u, v)) {
        Paint jacket = Cloth(dress.jacket, u, v, 701);
        if (dress.camouflage && Noise::Fractal(u * 10.0f, v * 10.0f, 702, 3) > 0.55f)
            jacket = Mix(jacket, {0.25f, 0.30f, 0.16f, 1}, 0.8f);
        // u 0.25 is the middle of the jacket's region. The remainder repeats the button every 0.1
        // in v, at 0, 0.1, 0.2, 0.3 and 0.4.
        bool button = std::fabs(u - 0.25f) < 0.012f && std::fmod(v, 0.1f) < 0.02f;
        return button ? Paint{0.2f, 0.2f, 0.18f, 1} : jacket;
    }
    if (Inside(TROUSERS, u, v))
        return Cloth(dress.trousers, u, v, 703);
    if (Inside(SKIN, u, v))
        return {0.80f, 0.62f, 0.50f, 1};
    if (Inside(HEADGEAR, u, v))
        return Cloth(dress.headgear, u, v, 704);
    if (Inside(LEATHER, u, v))
        return Cloth({0.10f, 0.08f, 0.07f, 1}, u, v, 705);
    if (Inside(WOOD, u, v))
        return Cloth({0.40f, 0.24f, 0.12f, 1}, u, v, 706);
    if (Inside(METAL, u, v))
        return Cloth({0.20f, 0.21f, 0.23f, 1}, u, v, 707);
    // Takes the face and also the corner that no region covers. There x is 1 or more, past eyes
    // and mouth, so it comes out as plain skin: u 0.75 gives x 2.
    return FaceTexel(u, v);
}

// The figure's mesh and, for every vertex, the bone that carries it.
class Figure
{
public:
    void Box(int bone, const Vector& minimum, const Vector& maximum, const UvRect& uv)
    {
        mesh.Box(minimum, maximum, uv);
        Bind(bone);
    }

    // A box around the segment from one joint to the next.
    void Limb(int bone, const Vector& from, const Vector& to, float halfWidth, const UvRect& uv)
    {
        // The box's y axis runs along the limb. For one hanging straight down, right becomes -x
        // and the third axis +z. The segment must have a length and must not run along z, or the
        // cross product is zero and gives no direction.
        Vector up = gfx::Normalize(to - from);
        Vector right = gfx::Normalize(gfx::Cross(up, {0.0f, 0.0f, 1.0f}));
        gfx::Matrix placement;
        placement.right = right;
        placement.up = up;
        placement.at = gfx::Cross(right, up);
        placement.pos = from;
        Mesh part;
        // The part is a mesh of its own and would otherwise miss the figure's colour.
        part.prelit = mesh.prelit;
        // Reaches 0.02 past both joints so that neighbouring limbs overlap and no gap opens
        // between them. The upper arm, about 0.286 long, gets a box from -0.02 to 0.306.
        part.Box({-halfWidth, -0.02f, -halfWidth}, {halfWidth, gfx::Length(to - from) + 0.02f, halfWidth}, uv);
        Add(bone, part, placement);
    }

    void Add(int bone, const Mesh& part, const gfx::Matrix& placement)
    {
        mesh.Append(part, placement);
        Bind(bone);
    }

    void Face(const Vector& corner, float width, float height)
    {
        mesh.Quad(corner, {width, 0.0f, 0.0f}, {0.0f, height, 0.0f}, FACE);
        Bind(HEAD);
    }

    Mesh mesh;
    // Runs parallel to mesh.vertices. Geometry put straight into the mesh would be given to
    // whichever bone is bound next, so parts go in through the methods above.
    std::vector<uint8_t> bones;

private:
    // Growing the list fills just the new entries: if a part takes the mesh from 100 to 124
    // vertices, entries 100 to 123 get its bone and the earlier ones keep theirs. The 39 bones fit
    // into a byte.
    void Bind(int bone) { bones.resize(mesh.vertices.size(), uint8_t(bone)); }
};

// Serves both sides because the enum numbers each arm and each leg in a row: upper arm, forearm,
// hand and thigh, shin, foot.
void AddLimbs(Figure& figure, int upperArm, int thigh)
{
    int forearm = upperArm + 1;
    int hand = upperArm + 2;
    figure.Limb(upperArm, Joint(upperArm), Joint(forearm), 0.055f, JACKET);
    figure.Limb(forearm, Joint(forearm), Joint(hand), 0.047f, JACKET);
    // The hand ends at a fixed point below its joint, not at a finger's joint. No vertex is bound
    // to the finger bones.
    figure.Limb(hand, Joint(hand), Joint(hand) + Vector{0.0f, -0.1f, 0.02f}, 0.036f, SKIN);
    int shin = thigh + 1;
    int foot = thigh + 2;
    Vector knee = Joint(shin);
    Vector ankle = Joint(foot);
    // Where the trousers end and the boot begins, 45 percent down the shin: from the knee at 0.50
    // and the ankle at 0.08 this is a height of about 0.31. Both pieces hang on the shin, so the
    // edge does not bend, and the boot is slightly wider to cover the trouser's end.
    Vector calf = knee + (ankle - knee) * 0.45f;
    figure.Limb(thigh, Joint(thigh), knee, 0.078f, TROUSERS);
    figure.Limb(shin, knee, calf, 0.064f, TROUSERS);
    figure.Limb(shin, calf, ankle, 0.066f, LEATHER);
    float x = ankle.x;
    // Stands flat on the ground at y 0, reaches over the ankle and sticks out further in front
    // than behind.
    figure.Box(foot, {x - 0.055f, 0.0f, -0.07f}, {x + 0.055f, 0.09f, 0.18f}, LEATHER);
}

void AddHead(Figure& figure, bool cap)
{
    figure.Box(NECK, {-0.05f, 1.47f, -0.05f}, {0.05f, 1.60f, 0.05f}, SKIN);
    figure.Box(HEAD, {-0.095f, 1.58f, -0.10f}, {0.095f, 1.82f, 0.11f}, SKIN);
    // The head's front lies at z 0.11; the panel sits 0.002 before it so that the two surfaces do
    // not fight for the same depth.
    figure.Face({-0.085f, 1.59f, 0.112f}, 0.17f, 0.2f);
    // A cap is a crown with a leather peak reaching forward to z 0.18. A helmet is a shell with a
    // wider, flat rim around its lower edge.
    if (cap) {
        figure.Box(HEAD, {-0.11f, 1.79f, -0.12f}, {0.11f, 1.88f, 0.12f}, HEADGEAR);
        figure.Box(HEAD, {-0.09f, 1.78f, 0.10f}, {0.09f, 1.80f, 0.18f}, LEATHER);
    } else {
        figure.Box(HEAD, {-0.125f, 1.74f, -0.13f}, {0.125f, 1.88f, 0.14f}, HEADGEAR);
        figure.Box(HEAD, {-0.14f, 1.73f, -0.15f}, {0.14f, 1.76f, 0.16f}, HEADGEAR);
    }
}

// The weapon in the right hand, pointing down along the hanging forearm with its top forward.
void AddWeapon(Figure& figure, int weapon)
{
    // The weapon's x stays, its y turns to the front and its z points down. The third axis is the
    // cross product of the first two, so the shape is turned and not mirrored.
    gfx::Matrix placement;
    placement.right = {1.0f, 0.0f, 0.0f};
    placement.up = {0.0f, 0.0f, 1.0f};
    placement.at = {0.0f, -1.0f, 0.0f};
    // Slightly below and before the hand's joint, inside the box of the hand: {-0.30, 0.86, 0.05}.
    placement.pos = Joint(HAND_RIGHT) + Vector{0.0f, -0.05f, 0.03f};
    // The weapon uses the metal and wood regions of the dress's own texture, which lets the whole
    // figure do with one material.
    figure.Add(HAND_RIGHT, WeaponShapes::Shape(weapon, 0, 0, METAL, WOOD), placement);
}

Figure BuildFigure(const Dress& dress, int weapon)
{
    Figure figure;
    // Set before the first part, as Limb copies the colour from the mesh when it is called.
    figure.mesh.prelit = 0xff141414;
    figure.Box(PELVIS, {-0.16f, 0.84f, -0.11f}, {0.16f, 1.06f, 0.11f}, TROUSERS);
    // The belt stands out 0.006 from the trousers on the sides, front and back so that it shows
    // over them.
    figure.Box(PELVIS, {-0.166f, 1.0f, -0.116f}, {0.166f, 1.06f, 0.116f}, LEATHER);
    figure.Box(SPINE, {-0.15f, 1.06f, -0.10f}, {0.15f, 1.27f, 0.10f}, JACKET);
    // Begins 0.01 below the top of the box under it, which keeps the waist closed when chest and
    // spine turn against each other.
    figure.Box(CHEST, {-0.19f, 1.26f, -0.12f}, {0.19f, 1.50f, 0.12f}, JACKET);
    AddHead(figure, dress.cap);
    AddLimbs(figure, UPPER_ARM_LEFT, THIGH_LEFT);
    AddLimbs(figure, UPPER_ARM_RIGHT, THIGH_RIGHT);
    AddWeapon(figure, weapon);
    return figure;
}

// Frames for every bone under the model's root, the skeleton on the first of them.
gfx::Frame* BuildFrames()
{
    gfx::Frame* root = new gfx::Frame();
    std::vector<gfx::Frame*> frames;
    // One pass is enough because a parent has a lower number than its children, so its frame is
    // already in the list.
    for (int bone = 0; bone < BONE_COUNT; ++bone) {
        gfx::Frame* frame = new gfx::Frame();
        // Turn and offset are both relative to the parent's frame; nested, they bring each joint
        // to its place in the bind pose.
        frame->GetModelling() = gfx::Matrix::FromRotation(RestTurn(bone), LocalOffset(bone));
        (bone == ROOT ? root : frames[size_t(Parent(bone))])->AddChild(frame);
        frames.push_back(frame);
    }
    // The hierarchy hangs on the skeleton's first bone, not on the model's root frame above it.
    frames[ROOT]->SetHierarchy(new gfx::Hierarchy(BONE_COUNT, 0));
    return root;
}

gfx::Skin* BuildSkin(const Figure& figure)
{
    gfx::Skin* skin = new gfx::Skin();
    // These matrices take a vertex from the model into its bone's own axes. They come from the
    // same table as the frames, so that in the bind pose the two cancel and the mesh keeps its
    // shape. A change to one side alone would distort the figure.
    for (int bone = 0; bone < BONE_COUNT; ++bone)
        skin->skinToBone.push_back(gfx::Matrix::FromRotation(BindTurn(bone), Joint(bone)).Inverse());
    // One entry per vertex, in the order of the mesh's vertices. Just the first bone is set; the
    // weights stay as they are constructed.
    for (uint8_t bone : figure.bones) {
        gfx::SkinWeights weights;
        weights.bones[0] = bone;
        skin->vertexWeights.push_back(weights);
    }
    return skin;
}

bool WriteFigure(GameDirectory& directory, const String& name, const Dress& dress, int weapon)
{
    Figure figure = BuildFigure(dress, weapon);
    gfx::Geometry* geometry = GeometryOf(figure.mesh, {TexturedMaterial(dress.texture)});
    geometry->SetSkin(BuildSkin(figure));
    auto clump = std::make_unique<gfx::Clump>();
    // The frame must be set first, since the atomic is attached to the clump's frame.
    clump->SetFrame(BuildFrames());
    clump->AddAtomic(new gfx::Atomic(clump->GetFrame(), geometry));
    // Gives up this function's own hold on the geometry, and so has to come after the atomic has
    // been made with it.
    geometry->Release();
    return WriteClump(directory, name, *clump);
}

// Paints each dress at both sizes. The models name their texture without a folder, so one model
// serves both qualities.
bool WriteDresses(GameDirectory& directory)
{
    bool ok = true;
    for (int quality = 0; quality < 2; ++quality) {
        String folder = String(SoldierFiles::TEXTURE_FOLDER) + QUALITY_NAMES[quality] + "\\";
        for (const Dress& dress : DRESSES) {
            auto texel = [&dress](float u, float v) { return DressTexel(dress, u, v); };
            ok = WriteTexels(directory, folder + dress.texture, TEXTURE_SIZES[quality], texel) && ok;
        }
    }
    return ok;
}

} // namespace

// Writes the textures, then a model for each pairing of faction and kind, then the boss and the
// cut-scene figures. It goes on after a failure and returns false if anything failed.
bool BuildSoldiers(GameDirectory& directory)
{
    bool ok = WriteDresses(directory);
    for (int faction = 0; faction < SoldierFiles::FACTION_COUNT; ++faction) {
        const Dress& dress = DRESSES[faction];
        for (int kind = 0; kind < SoldierFiles::KIND_COUNT; ++kind) {
            String name = SoldierFiles::Prefix(faction) + SoldierFiles::KINDS[kind] + ".dff";
            ok = WriteFigure(directory, name, dress, dress.weapons[kind]) && ok;
        }
    }
    // The boss's pistol is chosen here and not taken from his dress.
    ok = WriteFigure(directory, String(SoldierFiles::BOSS_PREFIX) + "_Walk.dff", DRESSES[BOSS_DRESS],
                     WeaponShapes::LUGER) &&
         ok;
    // The cut-scene figures: an American, a Soviet and a German soldier.
    const int cutscene[3] = {4, 6, 0};
    // The files count from 1: number 1 is the dress in row 4, GI1. Each figure carries the first
    // weapon of its list, and its texture is already among those written above.
    for (int i = 0; i < 3; ++i) {
        String name = FormatString("%scut%d.dff", SoldierFiles::CUTSCENE_FOLDER, i + 1);
        const Dress& dress = DRESSES[cutscene[i]];
        ok = WriteFigure(directory, name, dress, dress.weapons[0]) && ok;
    }
    return ok;
}
