/*
 * Checks loading, cloning, updating and drawing of Clump against small model files that the tests
 * write first. Square gives the points of one atomic, WriteClump saves a list of them, and the
 * fixture loads the file directly or through a settings text. Draw counts the triangles of one
 * frame, which tells a visible model from a culled one. Squares at negative z start behind the
 * camera, those at positive z in front of it.
 */
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "engine/AsciiSerializer.h"
#include "engine/FileSystem.h"
#include "platform/gfx/Atomic.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Hierarchy.h"
#include "platform/gfx/Stream.h"
#include "render/Clump.h"
#include "render/PrimaryCamera.h"

#include <fstream>
#include <memory>

namespace
{

// A square of half size 0.5 around (x, y) at depth z, as one atomic's points.
std::vector<gfx::Vector> Square(float x, float y, float z)
{
    return {{x - 0.5f, y - 0.5f, z}, {x + 0.5f, y - 0.5f, z}, {x + 0.5f, y + 0.5f, z}, {x - 0.5f, y + 0.5f, z}};
}

// The ASSERT macros return from the enclosing function, so this helper must stay void, and a
// failed write does not by itself end the calling test.
void WriteClump(const char* fileName, const std::vector<std::vector<gfx::Vector>>& parts)
{
    std::unique_ptr<gfx::Clump> model(scene::FanClump(parts));
    ASSERT_TRUE(model->WriteFile(fileName));
}

class ClumpTest : public RenderTest
{
protected:
    // Draws the clump and answers how many triangles the kit was given.
    int Draw(Clump& clump)
    {
        BeginFrame();
        int before = gfx::Engine::Counters().triangles;
        clump.Render();
        int drawn = gfx::Engine::Counters().triangles - before;
        EndFrame();
        return drawn;
    }

    void Read(Clump& clump, const std::string& geometry)
    {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before it is opened for reading.
        std::ofstream("clump.txt") << "[Clump] \"c\"\n{\n    \"Position\" 1.0 2.0 3.0\n"
                                      "    \"Orientation\" 1.0 0.0 0.0 0.0\n    \"geometry\" \""
                                   << geometry << "\"\n    \"textures\" \"\"\n}\n\n";
        File* file = FileSystem::Instance()->OpenReadText("clump.txt");
        ASSERT_NE(file, nullptr);
        AsciiSerializer reader(file, false);
        clump.Serialize(&reader, "c");
        FileSystem::Instance()->Close(file);
    }
};

// The three files fail at successive stages: no file, no clump chunk, and a clump chunk that holds
// a single 32-bit value. Each load still returns true and leaves a model with one atomic and no
// triangles, which can be updated, drawn and cloned.
TEST_F(ClumpTest, AnUnreadableFileLeavesAnEmptyPlaceholder)
{
    gfx::Stream::WriteChunkFile("other.dff", 5, [](gfx::Stream& s) { s.WriteU32(1); });
    gfx::Stream::WriteChunkFile("broken.dff", gfx::CHUNK_CLUMP, [](gfx::Stream& s) { s.WriteU32(1); });
    struct Case {
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"missing.dff", "***ERROR: Clump::LoadClump: Failed to load file <missing.dff>!\n"},
        {"other.dff", "***ERROR: Clump::LoadClump: Could not find chunk.\n"},
        {"broken.dff", "***ERROR: Clump::LoadClump: Failed to read clump.\n"},
    };
    for (const Case& c : cases) {
        Clump clump;
        // Placed away from the origin first, to show that even a failed load resets the position.
        clump.SetPosition(Vector3(4.0f, 5.0f, 6.0f));
        EXPECT_TRUE(clump.LoadClump(c.file, "models\\"));
        EXPECT_TRUE(Contains(std::string("loading Clump: \"") + c.file + "\" (\"models\\\")\n"));
        EXPECT_TRUE(Contains(c.line)) << c.file;
        EXPECT_EQ(clump.GetPosition()->Length(), 0.0f);
        EXPECT_EQ(clump.GetRotation()->w, 1.0f);
        std::vector<gfx::Atomic*> atomics;
        EXPECT_EQ(clump.GetAtomics(atomics), 1);
        clump.Update(0.0f);
        EXPECT_EQ(Draw(clump), 0);
        std::unique_ptr<Clump> clone(clump.Clone());
        EXPECT_NE(clone->GetRwClump(), nullptr);
    }
    EXPECT_EQ(Occurrences("***ERROR: Clump::LoadClump"), 3u) << "one line for each failure";

    // Without any load there is no placeholder either, so the atomic count is 0 here and not 1.
    Clump never;
    never.Destroy();
    EXPECT_TRUE(Contains("***ERROR: Warning, can't destroy NULL-Pointer Clump!\n"));
    std::vector<gfx::Atomic*> atomics;
    EXPECT_EQ(never.GetAtomics(atomics), 0);
}

TEST_F(ClumpTest, AModelIsDrawnWholeWhenAnyAtomicIsInView)
{
    // Two squares lie behind the camera and one in front, yet all are drawn: 3 squares of 2
    // triangles make 6. Without the front square the count is 0.
    WriteClump("three.dff", {Square(0.0f, 0.0f, -5.0f), Square(0.0f, 0.0f, -6.0f), Square(0.0f, 0.0f, 5.0f)});
    WriteClump("behind.dff", {Square(0.0f, 0.0f, -5.0f), Square(0.0f, 0.0f, -6.0f)});
    Clump three;
    ASSERT_TRUE(three.LoadClump("three.dff", ""));
    EXPECT_EQ(Draw(three), 6);
    Clump behind;
    ASSERT_TRUE(behind.LoadClump("behind.dff", ""));
    EXPECT_EQ(Draw(behind), 0);
}

TEST_F(ClumpTest, TheModelMovesAtTheNextUpdate)
{
    WriteClump("square.dff", {Square(0.0f, 0.0f, -5.0f)});
    Clump clump;
    ASSERT_TRUE(clump.LoadClump("square.dff", ""));
    // The new position reaches the model only in Update. The square then stands at 10 - 5 = 5, in
    // front of the camera, while the distance of 10 is that of the clump's position.
    clump.SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Draw(clump), 0) << "still behind the camera";
    clump.Update(0.0f);
    EXPECT_EQ(Draw(clump), 2);
    EXPECT_NEAR(clump.GetCameraDistance(), 10.0f, 1e-4f);
}

TEST_F(ClumpTest, SettingsReloadOnlyOtherFilesAndKeepTheirPlacement)
{
    WriteClump("square.dff", {Square(0.0f, 0.0f, 0.0f)});
    Clump source;
    ASSERT_TRUE(source.LoadClump("square.dff", ""));
    source.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // The clone shares the geometry but has its own frame and an empty file name. The first Read
    // below therefore loads the file, and the second finds the same names and does not.
    std::unique_ptr<Clump> clone(source.Clone());
    EXPECT_EQ(clone->GetFileName(), "");
    EXPECT_EQ(clone->GetPosition()->z, 5.0f);
    EXPECT_EQ(clone->GetRwClump()->GetAtomics()[0]->GetGeometry(), source.GetRwClump()->GetAtomics()[0]->GetGeometry());
    EXPECT_NE(clone->GetFrame(), source.GetFrame());

    Read(*clone, "square.dff");
    EXPECT_EQ(Occurrences("loading Clump: \"square.dff\""), 2u);
    EXPECT_EQ(clone->GetFileName(), "square.dff");
    EXPECT_EQ(clone->GetPosition()->y, 2.0f) << "the placement read wins over the file's";
    Read(*clone, "square.dff");
    EXPECT_EQ(Occurrences("loading Clump: \"square.dff\""), 2u) << "same names: no reload";
}

TEST_F(ClumpTest, TheSkeletonIsLookedForOnTheRootAndItsDirectChildrenOnly)
{
    // A skeleton without matrices refuses the model, which shows where it was found.
    for (int depth : {1, 2}) {
        std::unique_ptr<gfx::Clump> model(scene::FanClump({Square(0.0f, 0.0f, 5.0f)}));
        gfx::Frame* first = new gfx::Frame();
        gfx::Frame* second = new gfx::Frame();
        model->GetFrame()->AddChild(first);
        model->GetFrame()->AddChild(second);
        // Hanging the skeleton on the second child catches a search that stops at the first one.
        // At depth 2 it sits on a grandchild, goes unnoticed, and the model loads.
        gfx::Frame* carrier = second;
        if (depth == 2) {
            carrier = new gfx::Frame();
            first->AddChild(carrier);
        }
        carrier->SetHierarchy(new gfx::Hierarchy(1, gfx::Hierarchy::NO_MATRICES));
        ASSERT_TRUE(model->WriteFile("skeleton.dff"));
        Clump clump;
        EXPECT_EQ(clump.LoadClump("skeleton.dff", ""), depth == 2) << depth;
        EXPECT_EQ(clump.GetRwClump() != nullptr, depth == 2) << depth;
    }
    EXPECT_EQ(Occurrences("***ERROR: Clump::LoadClump: Clump is exported with no matrices!\n"), 1u);
}

} // namespace
