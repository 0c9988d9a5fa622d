/*
 * Draws plain, textured and rotated rectangles and probes single pixels for their edges, blending
 * and turning. The fixture loads one white and one green texture, which makes it visible whose
 * raster was used. The last test switches off the primitives' own render states to show that they
 * then draw with whatever the caller has set, and that with the switch on they put the caller's
 * states back.
 */
#include "render/Primitives2D.h"
#include "engine/Color.h"
#include "engine/MathConstants.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "platform/gfx/RenderState.h"
#include "render/Texture.h"
#include "tests/render/RenderTestSupport.h"

#include <cmath>

namespace
{

const gfx::Rgba BLACK = {0, 0, 0, 255};
const gfx::Rgba RED = {255, 0, 0, 255};
const Rect WHOLE(0.0f, 0.0f, 1.0f, 1.0f);

class Primitives2DTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        WriteImage("white.bmp", 4, 4, {255, 255, 255, 255});
        WriteImage("green.bmp", 4, 4, {0, 255, 0, 255});
        ASSERT_TRUE(white.Load("white.bmp", nullptr));
        ASSERT_TRUE(green.Load("green.bmp", nullptr));
    }

    Texture white;
    Texture green;
};

TEST_F(Primitives2DTest, RectanglesCoverExactlyTheirPixels)
{
    BeginFrame();
    Primitives2D::DrawRect(Rect(10.0f, 10.0f, 20.0f, 20.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    Primitives2D::DrawTexturedRect(green.GetRaster(), Rect(40.0f, 5.0f, 10.0f, 4.0f), WHOLE, COLOR_WHITE);
    EndFrame();
    // A rectangle is given as left, top, width and height, and its right and bottom edges are
    // exclusive. 10 + 20 covers pixels 10 to 29, and the textured one covers 40 to 49 across and 5
    // to 8 down. The probes sit on both sides of the borders.
    const struct {
        int x, y;
        gfx::Rgba colour;
    } probes[] = {{10, 10, RED},
                  {29, 29, RED},
                  {9, 10, BLACK},
                  {10, 9, BLACK},
                  {30, 29, BLACK},
                  {29, 30, BLACK},
                  {40, 5, {0, 255, 0, 255}},
                  {49, 8, {0, 255, 0, 255}},
                  {50, 8, BLACK},
                  {49, 9, BLACK}};
    for (const auto& probe : probes) {
        EXPECT_TRUE(Near(Probe(probe.x, probe.y), probe.colour)) << probe.x << ", " << probe.y;
    }
}

TEST_F(Primitives2DTest, VertexAlphaFollowsEachPrimitivesRule)
{
    // Half alpha that was never marked as used: the textured rectangle blends it (alpha is not 1.0), the
    // rotated one does not (the alpha-used flag is clear).
    Color unmarked(1.0f, 1.0f, 1.0f);
    unmarked.a = 0.5f;
    BeginFrame();
    Primitives2D::DrawTexturedRect(white.GetRaster(), Rect(0.0f, 0.0f, 16.0f, 16.0f), WHOLE, unmarked);
    Primitives2D::DrawRotatedRect(white.GetRaster(), Rect(32.0f, 0.0f, 16.0f, 16.0f), WHOLE, Vector2(32.0f, 0.0f), 0.0f,
                                  unmarked);
    Primitives2D::DrawRect(Rect(0.0f, 32.0f, 16.0f, 16.0f), Color(1.0f, 1.0f, 1.0f, 0.5f));
    EndFrame();
    // Half of white over black gives 127. The alpha channel is blended by the same rule: 0.5 * 0.5
    // + 1 * 0.5 = 0.75, which is 191 of 255.
    EXPECT_TRUE(Near(Probe(8, 8), {127, 127, 127, 191}, 4));
    EXPECT_TRUE(Near(Probe(40, 8), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Probe(8, 40), {127, 127, 127, 191}, 4));
}

TEST_F(Primitives2DTest, RotatedRectanglesTurnAboutThePivot)
{
    // A 20 x 4 bar turned a quarter about its centre (32, 32) stands 4 wide and 20 high.
    BeginFrame();
    Primitives2D::DrawRotatedRect(white.GetRaster(), Rect(22.0f, 30.0f, 20.0f, 4.0f), WHOLE, Vector2(32.0f, 32.0f),
                                  HALF_PI, COLOR_WHITE);
    EndFrame();
    const gfx::Rgba WHITE = {255, 255, 255, 255};
    // Unturned, the bar would cover x 22 to 42 and y 30 to 34. The two white probes lie above and
    // below that area, and the two black ones lie inside it, so a bar that was not turned fails
    // all four.
    EXPECT_TRUE(Near(Probe(32, 23), WHITE));
    EXPECT_TRUE(Near(Probe(32, 40), WHITE));
    EXPECT_TRUE(Near(Probe(25, 32), BLACK));
    EXPECT_TRUE(Near(Probe(39, 32), BLACK));
}

TEST_F(Primitives2DTest, WithoutPrimitiveStatesTheCallersStatesDraw)
{
    // States that differ from what a white textured rectangle would choose for itself, so that it
    // shows whose states are in force.
    gfx::SetRenderState(gfx::RenderState::TextureRaster, gfx::StateOf(green.GetRaster()));
    gfx::SetRenderState(gfx::RenderState::ZTest, true);
    gfx::StateValue address = gfx::GetRenderState(gfx::RenderState::TextureAddress);
    // A switch shared by all primitives. It has to be turned on again below, or later tests would
    // draw without their states.
    primitiveStates = false;
    BeginFrame();
    Primitives2D::DrawTexturedRect(white.GetRaster(), Rect(0.0f, 0.0f, 8.0f, 8.0f), WHOLE, COLOR_WHITE);
    EndFrame();
    primitiveStates = true;
    // The white raster passed in is not bound, so the rectangle comes out in the caller's green.
    EXPECT_TRUE(Near(Probe(4, 4), {0, 255, 0, 255}));
    EXPECT_EQ(gfx::RasterOf(gfx::GetRenderState(gfx::RenderState::TextureRaster)), green.GetRaster());
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::TextureAddress), address);

    // With them the primitive restores what it found.
    BeginFrame();
    Primitives2D::DrawTexturedRect(white.GetRaster(), Rect(0.0f, 0.0f, 8.0f, 8.0f), WHOLE, COLOR_WHITE);
    EndFrame();
    EXPECT_TRUE(Near(Probe(4, 4), {255, 255, 255, 255}));
    EXPECT_EQ(gfx::RasterOf(gfx::GetRenderState(gfx::RenderState::TextureRaster)), green.GetRaster());
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZTest), 1);
    // The green raster and the depth test set above would otherwise stay in force for the tests
    // that follow.
    gfx::ResetRenderStates();
}

} // namespace
