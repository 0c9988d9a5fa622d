#include "tests/platform/GfxSceneSupport.h"
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/Clump.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/World.h"

#include <vector>

namespace gfxtest
{
namespace
{

using gfx::RenderState;
using gfx::Rgba;
using gfx::SetRenderState;

const Rgba SKY = {0, 0, 255, 255};
const Rgba BOX = {255, 0, 0, 255};
const Rgba GLASS = {0, 255, 0, 128};

// A backdrop and what may be drawn over it in one camera update of a frame cleared black: the sky a far square
// filling the view, drawn without depth test or writes; the box a small opaque square in the middle; the glass a
// half-transparent quad over the right half.
class GfxBackdropTest : public GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        sky = std::make_unique<gfx::World>(gfx::BoundingBox{{-100, -100, -100}, {100, 100, 100}});
        sky->AddMaterial(PlainMaterial());
        gfx::WorldSector sector;
        sector.vertices = Square(50.0f, 60.0f, gfx::PackArgb(SKY));
        sector.triangles = SquareTriangles();
        ASSERT_TRUE(sky->AddSector(std::move(sector)));
        sky->AddCamera(&camera);
        box.SetFrame(new gfx::Frame());
        AddSquareAtomic(box, {0.0f, 0.0f, 5.0f}, Square(0.0f, 1.0f, gfx::PackArgb(BOX)));
        // The camera looks along +z with +x to the left.
        glass.SetFrame(new gfx::Frame());
        AddSquareAtomic(glass, {-1.5f, 0.0f, 3.0f}, Square(0.0f, 1.5f, 0xffffffff), GLASS);
    }
    void TearDown() override
    {
        sky->RemoveCamera(&camera);
        sky.reset();
        GfxTest::TearDown();
    }

    void DrawSky()
    {
        SetRenderState(RenderState::ZTest, false);
        SetRenderState(RenderState::ZWrite, false);
        EXPECT_TRUE(sky->Render());
        SetRenderState(RenderState::ZTest, true);
        SetRenderState(RenderState::ZWrite, true);
    }
    void DrawBox() { EXPECT_TRUE(box.Render()); }
    void DrawGlass() { EXPECT_TRUE(glass.Render()); }

    static void Listen(const gfx::DrawRecorder::Draw& drawn) { listened.push_back(drawn.depthTest); }

    std::unique_ptr<gfx::World> sky;
    gfx::Clump box;
    gfx::Clump glass;
    static std::vector<bool> listened; // each draw's depth test, in the order shown
};

std::vector<bool> GfxBackdropTest::listened;

TEST_F(GfxBackdropTest, AnOpaqueDrawAfterTheBackdropCoversItWhereItLies)
{
    // Each draw's depth test as made: the sky held back and drawn after the box, or drawing everything, drawn where
    // it came, before the box.
    const std::vector<bool> made[] = {{true, false}, {false, true}};
    gfx::DrawRecorder::Set(Listen);
    for (bool everything : {false, true}) {
        listened.clear();
        gfx::Renderer::SetDrawEverything(everything);
        ClearTo({0, 0, 0, 255});
        ASSERT_TRUE(camera.BeginUpdate());
        DrawSky();
        DrawBox();
        EXPECT_TRUE(camera.EndUpdate());
        gfx::Renderer::SetDrawEverything(false);
        EXPECT_TRUE(Near(Probe(32, 32), BOX)) << everything;
        EXPECT_TRUE(Near(Probe(2, 2), SKY)) << everything;
        EXPECT_TRUE(Near(Probe(61, 61), SKY)) << everything;
        EXPECT_EQ(listened, made[everything]) << everything;
    }
}

TEST_F(GfxBackdropTest, ABackdropAfterOtherDrawsStillDrawsOverThem)
{
    ASSERT_TRUE(camera.BeginUpdate());
    DrawBox();
    DrawSky();
    EXPECT_TRUE(camera.EndUpdate());
    EXPECT_TRUE(Near(Probe(32, 32), SKY));
}

TEST_F(GfxBackdropTest, ABlendedDrawBlendsWithTheBackdropBehindIt)
{
    ASSERT_TRUE(camera.BeginUpdate());
    DrawSky();
    DrawBox();
    DrawGlass();
    EXPECT_TRUE(camera.EndUpdate());
    const Rgba skyThroughGlass = {0, 128, 127, 191};
    EXPECT_TRUE(Near(Probe(56, 32), skyThroughGlass));
    EXPECT_TRUE(Near(Probe(8, 32), SKY));
    EXPECT_TRUE(Near(Probe(28, 32), BOX));
}

TEST_F(GfxBackdropTest, AScreenDrawAndAClearOfTheDepthComeAfterTheBackdrop)
{
    ASSERT_TRUE(camera.BeginUpdate());
    DrawSky();
    EXPECT_TRUE(camera.EndUpdate());
    // The depth cleared in the middle of a frame, as before a weapon is drawn over the scene: the sky stays.
    ASSERT_TRUE(camera.Clear({0, 0, 0, 255}, gfx::CLEAR_DEPTH));
    DrawRect(0.0f, 0.0f, 16.0f, 16.0f, {255, 255, 255, 255});
    EXPECT_TRUE(Near(Probe(4, 4), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(40, 40), SKY));
}

} // namespace
} // namespace gfxtest
