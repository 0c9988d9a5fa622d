/*
 * Writes world, clump, animation and spline files that are well formed apart from a NaN or an
 * infinity, then loads each through its usual loader. The writers accept such values, so the
 * refusal has to come from reading. One table drives all the cases, pairing a writer with a load
 * check and the loader's expected log line, and the log is counted at the end.
 */
#include "tests/render/RenderTestSupport.h"
#include "tests/render/SceneFiles.h"

#include "platform/gfx/Animation.h"
#include "platform/gfx/Clump.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Spline.h"
#include "platform/gfx/World.h"
#include "render/Clump.h"
#include "render/Spline.h"
#include "render/World.h"

#include <functional>
#include <limits>
#include <memory>

namespace
{

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

void WriteWorld(const char* fileName, const gfx::BoundingBox& box, float vertexY)
{
    gfx::World world(box);
    world.AddMaterial(scene::NewMaterial());
    gfx::WorldSector sector;
    scene::AddQuad(sector.vertices, sector.triangles, 5.0f, 1.0f, {0, 0, 0, 255});
    // Only one coordinate is replaced, so the rest of the sector stays valid and the refusal can
    // be put down to this value.
    sector.vertices[1].position.y = vertexY;
    ASSERT_TRUE(world.AddSector(std::move(sector)));
    ASSERT_TRUE(world.WriteFile(fileName));
}

// The bad value can go into a vertex or into the frame's position, which are separate parts of the
// file; the caller passes 0 for the one to keep finite.
void WriteModel(const char* fileName, float pointX, float frameX)
{
    std::unique_ptr<gfx::Clump> model(scene::FanClump({{{pointX, 0, 5}, {1, 0, 5}, {1, 1, 5}}}));
    model->GetFrame()->GetModelling().pos.x = frameX;
    ASSERT_TRUE(model->WriteFile(fileName));
}

void WriteAnimation(const char* fileName, float translationZ)
{
    gfx::Animation animation;
    animation.duration = 1.0f;
    gfx::Animation::Key key;
    key.pose.translation.z = translationZ;
    // A single node with a single key is enough to carry the value.
    animation.nodes = {{key}};
    ASSERT_TRUE(animation.Write(fileName));
}

void WriteSpline(const char* fileName, const std::vector<gfx::Vector>& points)
{
    gfx::Spline spline;
    spline.points = points;
    ASSERT_TRUE(spline.WriteFile(fileName));
}

using NonFiniteDataTest = RenderTest;

// A value that is not a finite number refuses the whole file with a line naming it, and the loader goes on
// as for a file that is not there.
TEST_F(NonFiniteDataTest, FilesHoldingANonFiniteValueAreRefusedAndNamed)
{
    const gfx::BoundingBox box{{-10, -10, -10}, {10, 10, 10}};
    const struct {
        const char* file;
        std::function<void()> write;
        std::function<bool()> load; // true when refused as the loader refuses a missing file
        const char* loaderLine;
    } cases[] = {
        {"nan vertex.bsp", [&] { WriteWorld("nan vertex.bsp", box, NaN); },
         [] { return !World().LoadWorld("nan vertex.bsp", ""); }, "Failed to extract world from stream"},
        {"infinite box.bsp",
         [] {
             // The infinity sits in the world's bounding box while the vertices stay finite, so
             // the box is covered separately from the geometry.
             WriteWorld("infinite box.bsp", {{-Infinity, 0, 0}, {1, 1, 1}}, 0.0f);
         },
         [] { return !World().LoadWorld("infinite box.bsp", ""); }, "Failed to extract world from stream"},
        {"nan point.dff", [] { WriteModel("nan point.dff", NaN, 0.0f); },
         [] {
             Clump clump;
             // For a clump, refusal looks like success: the call returns true and a kit clump
             // exists, so the log line below is what shows that the file was not read. The worlds
             // and the spline return false instead.
             return clump.LoadClump("nan point.dff", "") && clump.GetRwClump() != nullptr;
         },
         "Clump::LoadClump: Failed to read clump."},
        {"infinite frame.dff", [] { WriteModel("infinite frame.dff", 0.0f, -Infinity); },
         [] {
             Clump clump;
             return clump.LoadClump("infinite frame.dff", "") && clump.GetRwClump() != nullptr;
         },
         "Clump::LoadClump: Failed to read clump."},
        {"nan key.anm", [] { WriteAnimation("nan key.anm", NaN); },
         [] { return std::unique_ptr<gfx::Animation>(gfx::Animation::Read("nan key.anm")) == nullptr; },
         "animation <nan key.anm>: not a readable animation"},
        {"nan path.spl",
         [] {
             // The middle point holds three NaNs, yet one line is expected, because reading stops
             // at the first.
             WriteSpline("nan path.spl", {{0, 0, 0}, {NaN, NaN, NaN}, {5, 0, 0}});
         },
         [] { return !Spline().Load("nan path.spl"); }, "Spline::Load: <nan path.spl> holds no readable spline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The file must be written before the load check, which would otherwise meet an absent
        // file and find no line about a bad value.
        c.write();
        EXPECT_TRUE(c.load());
        EXPECT_EQ(Occurrences(std::string("stream <") + c.file + ">: a value before byte"), 1u);
        EXPECT_TRUE(Contains(c.loaderLine));
    }
    // The log spans all the cases, so six lines for six files means each was refused for exactly
    // one value.
    EXPECT_EQ(Occurrences("is not a finite number"), std::size(cases));
}

} // namespace
