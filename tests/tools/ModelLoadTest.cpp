#include "LevelSceneTest.h"

#include "physics/IniFile.h"
#include "platform/gfx/Animation.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Skin.h"
#include "platform/gfx/World.h"
#include "render/AnimatedClump.h"
#include "render/Clump.h"
#include "render/World.h"

#include <fstream>
#include <iterator>

#include <memory>

namespace
{

using ModelLoadTest = LevelSceneTest;

constexpr int SOLDIER_BONES = 39;
const char* const SOLDIER_TEXTURES = "game\\Characters\\texturesHigh\\;game\\Weapons\\High\\MP40\\";

bool EndsWith(const std::string& name, const char* end)
{
    size_t n = strlen(end);
    return name.size() >= n && name.compare(name.size() - n, n, end) == 0;
}

std::string FolderOf(const std::string& name)
{
    return name.substr(0, name.rfind('\\') + 1);
}

// Where the game looks for a model's textures: the level's quality folder, the props' quality folder, the
// weapon's own folder, or the soldiers' folder followed by the MP40's.
std::string TexturePathOf(const std::string& name)
{
    if (name.rfind("game\\level", 0) == 0)
        return name.substr(0, strlen("game\\levelNN\\")) + "texturesHigh\\";
    if (name.rfind("game\\items\\", 0) == 0)
        return "game\\items\\texturesHigh\\";
    if (name.rfind("game\\characters\\", 0) == 0)
        return SOLDIER_TEXTURES;
    return FolderOf(name);
}

int CountTextured(const gfx::Clump& clump)
{
    int textured = 0;
    for (const gfx::Atomic* atomic : clump.GetAtomics())
        for (const gfx::Material* material : atomic->GetGeometry()->GetMaterials())
            textured += material->GetTexture() ? 1 : 0;
    return textured;
}

TEST_F(ModelLoadTest, EveryWorldModelAndAnimationLoadsThroughTheGameReaders)
{
    // Every figure shares the one skeleton, so each animation plays on any of them.
    AnimatedClump figure;
    ASSERT_TRUE(figure.LoadClump("game\\Characters\\SoldatTrooper\\SoldatTrooper_smg.dff", SOLDIER_TEXTURES));
    // The crate's splinters fly apart on a hierarchy of their own.
    AnimatedClump splinters;
    ASSERT_TRUE(splinters.LoadClump("game\\items\\objects\\Holzkiste_zersplitter.dff", "game\\items\\texturesHigh\\"));
    // The plane flies its one bone round its circle.
    AnimatedClump plane;
    ASSERT_TRUE(plane.LoadClump("game\\items\\objects\\me109.dff", "game\\items\\texturesHigh\\"));
    // The Tiger rocks its one bone on its tracks for at least six seconds.
    AnimatedClump tiger;
    ASSERT_TRUE(tiger.LoadClump("game\\items\\objects\\Panzer_Tiger.dff", "game\\items\\texturesHigh\\"));
    int worlds = 0;
    int models = 0;
    int animations = 0;
    for (const ArchiveEntry& entry : ArchiveEntries()) {
        std::string name = entry.name;
        if (EndsWith(name, ".bsp")) {
            World world;
            EXPECT_TRUE(world.LoadWorld(name.c_str(), TexturePathOf(name).c_str())) << name;
            ASSERT_NE(world.GetRwWorld(), nullptr) << name;
            EXPECT_GT(world.GetRwWorld()->GetSectors().size(), 16u) << name;
            ++worlds;
        } else if (EndsWith(name, ".dff")) {
            Clump clump;
            EXPECT_TRUE(clump.LoadClump(name.c_str(), TexturePathOf(name).c_str())) << name;
            ASSERT_NE(clump.GetRwClump(), nullptr) << name;
            EXPECT_FALSE(clump.GetRwClump()->GetAtomics()[0]->GetGeometry()->triangles.empty()) << name;
            // The walls are never drawn; the lake's colour is in its vertices.
            if (name.find("collision") == std::string::npos && name.find("see.dff") == std::string::npos) {
                EXPECT_GT(CountTextured(*clump.GetRwClump()), 0) << name;
            }
            ++models;
        } else if (name == "game\\items\\objects\\panzer_tiger.anm") {
            EXPECT_TRUE(tiger.AddAnimation(name.c_str()));
            EXPECT_GE(tiger.GetDuration(), 6.0f);
        } else if (name == "game\\items\\objects\\me109.anm") {
            EXPECT_TRUE(plane.AddAnimation(name.c_str()));
            EXPECT_GT(plane.GetDuration(), 1.0f);
        } else if (EndsWith(name, ".anm") && name.rfind("game\\items\\", 0) == 0) {
            EXPECT_TRUE(splinters.AddAnimation(name.c_str())) << name;
            splinters.SetAnimation(splinters.GetAnimationCount() - 1);
            EXPECT_GT(splinters.GetDuration(), 0.3f) << name;
            EXPECT_LE(splinters.GetDuration(), 1.0f) << name;
        } else if (EndsWith(name, ".anm") && name.rfind("game\\characters\\", 0) == 0) {
            EXPECT_TRUE(figure.AddAnimation(name.c_str())) << name;
            ++animations;
            ASSERT_EQ(figure.GetAnimationCount(), animations) << name;
            EXPECT_EQ(figure.GetAnimationIndex(), animations - 1) << name;
            EXPECT_GT(figure.GetDuration(), 0.3f) << name;
        }
    }
    // Each level's world and the ground world of level 1.
    EXPECT_EQ(worlds, 11);
    // 28 weapons and the thrown grenade at two qualities, 44 figures, three models per level and the lake,
    // five props, four crates, two barrels, three sandbag barriers and the splinters; the pick-ups: 14
    // weapons and 11 ammunition boxes at two qualities and 2 health kits; the plane and its flight; level 1's
    // cabin and propeller and the arrow at two qualities; the car's four models, the player tank's three; the
    // Tiger's five, the ten trucks and the boss car's wreck; the typed props that only the editor makes: three
    // camp beds, three fences, two tank wrecks and nine road signs.
    EXPECT_EQ(models, 2 * 15 + 44 + 3 * 10 + 1 + 5 + 10 + 2 * 25 + 2 + 1 + 2 + 2 + 4 + 3 + 5 + 11 + 3 + 3 + 2 + 9);
    EXPECT_EQ(tiger.GetAnimationCount(), 1);
    EXPECT_EQ(splinters.GetAnimationCount(), 3);
    EXPECT_EQ(plane.GetAnimationCount(), 1);
    EXPECT_EQ(animations, 8 * 17 + 3 + 3);
    // The propeller turns on its own one-node hierarchy.
    AnimatedClump propeller;
    ASSERT_TRUE(propeller.LoadClump("game\\level01\\objects\\flugzeug_propeller.dff", "game\\level01\\texturesHigh\\"));
    EXPECT_TRUE(propeller.AddAnimation("game\\level01\\objects\\flugzeug_propeller.anm"));
    EXPECT_NEAR(propeller.GetDuration(), 0.3f, 1e-4f);
    EXPECT_EQ(NewErrors(), 0);
    EXPECT_EQ(NewWarnings(), 0);
}

// What the soldier's own code and the ragdoll rely on: a skinned figure whose skeleton sits on the
// first child of the root, with the ragdoll's bone count, and animations that play on it.
TEST_F(ModelLoadTest, SoldiersAreSkinnedOnTheRagdollSkeletonAndTheirAnimationsPlayOnIt)
{
    Clump soldier;
    ASSERT_TRUE(soldier.LoadClump("game\\Characters\\SSOfficer\\SSOfficer_baz.dff", SOLDIER_TEXTURES));
    gfx::Frame* root = soldier.GetFrame();
    ASSERT_EQ(root->GetChildren().size(), 1u);
    gfx::Hierarchy* skeleton = root->GetChildren()[0]->GetHierarchy();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->GetNodeCount(), SOLDIER_BONES);
    EXPECT_EQ(skeleton->GetFlags() & gfx::Hierarchy::NO_MATRICES, 0);
    const gfx::Skin* skin = soldier.GetRwClump()->GetAtomics()[0]->GetGeometry()->GetSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetBoneCount(), SOLDIER_BONES);

    // The ragdoll writes its rest rows into the bones it drives; the skeleton rests in the same turns.
    struct Row {
        int bone;
        gfx::Quaternion rest;
    };
    const Row rows[] = {{2, {-0.049748f, 0.0f, 0.0f, 0.99878f}},
                        {8, {-0.002972f, 0.003513f, -0.1417f, 0.98994f}},
                        {20, {-0.004438f, 0.009137f, 0.11147f, 0.99375f}},
                        {30, {0.29687f, 0.071167f, 0.95197f, -0.021871f}},
                        {36, {0.040065f, 0.88457f, -0.22574f, 0.40608f}}};
    std::vector<gfx::Frame*> bones;
    root->GetChildren()[0]->CollectSubtree(bones);
    ASSERT_EQ(bones.size(), size_t(SOLDIER_BONES));
    for (const Row& row : rows) {
        gfx::Matrix expected = gfx::Matrix::FromRotation(row.rest, {});
        const gfx::Matrix& actual = bones[size_t(row.bone)]->GetModelling();
        EXPECT_NEAR(gfx::Dot(actual.right, expected.right), 1.0f, 1e-3f) << row.bone;
        EXPECT_NEAR(gfx::Dot(actual.up, expected.up), 1.0f, 1e-3f) << row.bone;
    }

    struct Case {
        const char* file;
        float shortest;
    };
    // Getting down passes kneeling at 0.7 s (the bazooka kneels at its end); a grenade leaves at 0.45 s.
    const Case cases[] = {{"game\\Characters\\SSOfficer\\SSOfficer_baz_lie.anm", 0.7f},
                          {"game\\Characters\\SSOfficer\\SSOfficer_smg_lie.anm", 1.0f},
                          {"game\\Characters\\GI1\\GI1_grenade.anm", 0.46f},
                          {"game\\Characters\\SovTrooper\\SovTrooper_mg_walk.anm", 0.5f}};
    for (const Case& c : cases) {
        std::unique_ptr<gfx::Animation> animation(gfx::Animation::Read(c.file));
        ASSERT_NE(animation, nullptr) << c.file;
        EXPECT_GE(animation->duration, c.shortest) << c.file;
        EXPECT_TRUE(skeleton->GetInterpolator().SetAnimation(animation.get())) << c.file;
        skeleton->GetInterpolator().SetAnimation(nullptr);
    }
    EXPECT_EQ(NewErrors(), 0);
}

// The description read the way the ragdoll builder reads it: every key it asks for is there, every
// joint names two bodies, and every body has a point file of eight corners.
TEST_F(ModelLoadTest, TheRagdollDescribesElevenBodiesWithTheirJointsAndPointFiles)
{
    IniFile description;
    ASSERT_EQ(description.Load("game\\Ragdoll\\Ragdoll.ini"), 0);
    int count = description.GetInt("General", "NumberOfObjects");
    std::vector<String> bodies;
    std::vector<String> joined;
    for (int k = 1; k <= count; ++k) {
        String type = description.GetString("General", FormatString("Object%dType", k).c_str());
        String name = description.GetString("General", FormatString("Object%dName", k).c_str());
        const char* section = name.c_str();
        if (type == "RigidBody") {
            ASSERT_TRUE(name.StartsWith("DisplayRagdoll")) << name;
            bodies.push_back(name.substr(7));
            for (const char* key : {"PositionX", "PositionY", "PositionZ"})
                description.GetFloat(section, key);
            std::vector<char> points = ReadGameFile(("game\\ragdoll\\" + name + ".tk").c_str());
            EXPECT_EQ(std::string(points.begin(), points.begin() + std::min<size_t>(2, points.size())), "8\n") << name;
            continue;
        }
        ASSERT_TRUE(type == "ConstraintHinge" || type == "ConstraintRagdoll") << type;
        EXPECT_EQ(description.GetInt(section, "HasSecondBody"), 1) << name;
        joined.push_back(description.GetString(section, "RigidBodyA"));
        joined.push_back(description.GetString(section, "RigidBodyB"));
        const std::vector<const char*> hingeKeys = {"WorldAxisX", "WorldAxisY", "WorldAxisZ",    "PositionX",
                                                    "PositionY",  "PositionZ",  "MinLimitAngle", "MaxLimitAngle"};
        const std::vector<const char*> coneKeys = {"PlaneAxisX", "PlaneAxisY", "PlaneAxisZ", "TwistAxisX", "TwistAxisY",
                                                   "TwistAxisZ", "TwistMin",   "TwistMax",   "ConeMin",    "ConeMax",
                                                   "PlaneMin",   "PlaneMax",   "PositionX",  "PositionY",  "PositionZ"};
        for (const char* key : type == "ConstraintHinge" ? hingeKeys : coneKeys)
            description.GetFloat(section, key);
        if (type == "ConstraintHinge")
            EXPECT_EQ(description.GetInt(section, "IsLimited"), 1) << name;
        else
            description.GetString(section, "Point");
    }
    ASSERT_EQ(bodies.size(), 11u);
    EXPECT_EQ(bodies[9], "RagdollPelvis");
    for (const String& body : joined)
        EXPECT_NE(std::find(bodies.begin(), bodies.end(), body), bodies.end()) << body;
    std::ifstream log(scratch / "log.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("not defined"), std::string::npos) << text;
    EXPECT_EQ(NewErrors(), 0);
}

} // namespace
