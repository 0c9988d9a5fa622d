/*
 * Animates a small water grid and checks each vertex against the wave formula computed here
 * independently. A lake is written to a file and loaded as a clump, the action is attached to it,
 * and each Apply advances a wave time shared by all actions and rewrites heights and alphas.
 * Further tests cover targets of another type and the settings, including a refused zero factor
 * and alpha saturation.
 */
#include "tests/render/ParticleTestSupport.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "engine/Factories.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "render/Clump.h"
#include "render/LakeAction.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using LakeActionTest = RenderTest;

// Colours are packed with alpha in the highest byte.
uint8_t AlphaOf(const gfx::Vertex3D& vertex)
{
    return uint8_t(vertex.colour >> 24);
}

// A water grid of one atomic, its first vertex at height 2.
class Lake
{
public:
    Lake()
    {
        std::unique_ptr<gfx::Clump> model(
            scene::FanClump({{{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}, {-0.7f, 2, 3.1f}}}));
        EXPECT_TRUE(model->WriteFile("lake.dff"));
        EXPECT_TRUE(clump.LoadClump("lake.dff", ""));
        std::vector<gfx::Atomic*> atomics;
        clump.GetAtomics(atomics);
        EXPECT_EQ(atomics.size(), 1u);
        // The geometry belongs to the loaded clump, so it stays valid only as long as the clump
        // member does. It is null when no atomic was loaded, which the tests check before using
        // it.
        geometry = atomics.empty() ? nullptr : atomics[0]->GetGeometry();
    }

    Clump clump;
    gfx::Geometry* geometry = nullptr;
};

TEST_F(LakeActionTest, TheWaveMovesEveryVertexAndSetsItsAlphaFromTheSameWave)
{
    Lake lake;
    ASSERT_NE(lake.geometry, nullptr);
    LakeAction action;
    ASSERT_TRUE(action.Accepts(&lake.clump));
    ASSERT_TRUE(action.Attach(&lake.clump));
    EXPECT_EQ(action.GetTarget(), &lake.clump);
    int version = lake.geometry->GetVersion();
    // Wave time is static and earlier tests may have advanced it, so only the difference is
    // compared: 60 calls of 1/60 give 1.
    float before = LakeAction::GetWaveTime();
    for (int call = 0; call < 60; call++)
        ASSERT_TRUE(action.Apply());
    EXPECT_NEAR(LakeAction::GetWaveTime() - before, 1.0f, 1e-4f) << "a sixtieth per call, whatever the frame time";
    EXPECT_GT(lake.geometry->GetVersion(), version) << "the kit rebuilds after every rewrite";

    // The base height is the first vertex of the first lake ever animated in this process.
    float base = LakeAction::GetBaseHeight();
    // Holds in any test order because each lake built here starts at height 2.
    EXPECT_EQ(base, 2.0f);
    float time = LakeAction::GetWaveTime();
    for (const gfx::Vertex3D& vertex : lake.geometry->vertices) {
        float wave = std::sin(vertex.position.z / 0.15f + time) * std::sin(vertex.position.x / 0.3f + time);
        EXPECT_NEAR(vertex.position.y, wave * 0.2f + base, 1e-5f);
        // A wave of -1 gives 120, 0 gives 180 and 1 gives 240; the conversion to int cuts off the
        // fraction, as the stored byte does.
        EXPECT_EQ(AlphaOf(vertex), int((wave + 1.0f) * 0.5f * 120.0f + 120.0f));
        EXPECT_GE(AlphaOf(vertex), 120);
        EXPECT_LE(AlphaOf(vertex), 240);
    }
}

TEST_F(LakeActionTest, OnlyClumpsAreAcceptedAndAnythingElseLeavesNoTarget)
{
    Lake lake;
    LakeAction action;
    Texture notAClump;
    EXPECT_FALSE(action.Accepts(&notAClump));
    EXPECT_FALSE(action.Accepts(nullptr));
    action.Attach(&lake.clump);
    // Attaching something that is not a clump succeeds but clears the earlier target, so the Apply
    // below has nothing to move and still returns true.
    EXPECT_TRUE(action.Attach(&notAClump));
    EXPECT_EQ(action.GetTarget(), nullptr);
    std::vector<gfx::Vertex3D> unchanged = lake.geometry->vertices;
    EXPECT_TRUE(action.Apply());
    EXPECT_EQ(lake.geometry->vertices[1].position.y, unchanged[1].position.y);
}

TEST_F(LakeActionTest, IsMadeByNameAndReadsItsSettingsRefusingAZeroFactor)
{
    std::unique_ptr<Action> made(ActionFactory::Instance()->Create("LakeAction"));
    ASSERT_NE(dynamic_cast<LakeAction*>(made.get()), nullptr);

    LakeAction action;
    std::string text = settings::Write(action, "lake");
    EXPECT_EQ(text, "[LakeAction] \"lake\"\n{\n    \"factor x\" 0.300000\n    \"factor Z\" 0.150000\n"
                    "    \"waveHeight\" 0.200000\n    \"alpha min\" 120.000000\n    \"alpha max\" 240.000000\n}\n\n");
    // One value that must be refused and one that must be taken go in together, showing that a bad
    // factor does not discard the rest of the section.
    std::string changed = settings::Replace(text, "\"factor x\" 0.300000", "\"factor x\" 0.000000");
    changed = settings::Replace(changed, "\"alpha max\" 240.000000", "\"alpha max\" 300.000000");
    settings::Read(action, "lake", changed);
    std::string reread = settings::Write(action, "lake");
    EXPECT_NE(reread.find("\"factor x\" 0.300000"), std::string::npos);
    EXPECT_NE(reread.find("\"alpha max\" 300.000000"), std::string::npos);
    EXPECT_TRUE(Contains("LakeAction: \"factor x\" 0 would divide by zero, 0.300000 is kept"));

    // min 120 and max 300 ask for alphas from 180 to 300: the bytes stop at 255.
    Lake lake;
    action.Attach(&lake.clump);
    action.Apply();
    for (const gfx::Vertex3D& vertex : lake.geometry->vertices) {
        // Recovers the wave from the height by undoing the scale of 0.2 and the base offset, so
        // the alpha can be checked without knowing the time.
        float wave = (vertex.position.y - LakeAction::GetBaseHeight()) / 0.2f;
        // A wave of 0 gives 240, while 1 would give 300 and is held at 255. The tolerance of 1
        // covers the fraction lost in the byte.
        EXPECT_NEAR(AlphaOf(vertex), std::min(255.0f, (wave + 1.0f) * 60.0f + 180.0f), 1.0f);
    }
}

} // namespace
