/*
 * Checks how a camera-facing quad picks its part of a texture sheet, steps through frames over
 * time, and lands on the screen. The first tests read the texture coordinates and frame number
 * directly. The drawing tests render one frame, count its triangles (two for a quad, none when
 * skipped) and probe pixels around the centre. The sheet is plain white, so a probed colour is
 * either the billboard's own or the black background.
 */
#include "render/AnimatedBillboard.h"

#include "engine/Factories.h"
#include "engine/MathConstants.h"
#include "render/Texture.h"
#include "tests/render/DrawCountTest.h"

#include <cmath>
#include <memory>

namespace
{

const gfx::Rgba BLACK{0, 0, 0, 255};
const gfx::Rgba WHITE{255, 255, 255, 255};

// The primary camera looks along +z from the origin; 5 units ahead one world unit spans 8 pixels.
class BillboardTest : public DrawCountTest
{
protected:
    void SetUp() override
    {
        DrawCountTest::SetUp();
        WriteImage("sheet.bmp", 256, 256, WHITE);
        ASSERT_TRUE(sheet.Load("sheet.bmp", nullptr));
    }

    int Draw(Billboard& billboard)
    {
        return DrawFrame([&] { billboard.Render(); }).triangles;
    }

    // Probes relative to the centre of the view.
    gfx::Rgba At(int dx, int dy) { return Probe(SIZE / 2 + dx, SIZE / 2 + dy); }

    Texture sheet;
};

void ExpectUV(const Billboard& billboard, float uMin, float vMin, float uMax, float vMax)
{
    EXPECT_FLOAT_EQ(billboard.GetUMin(), uMin);
    EXPECT_FLOAT_EQ(billboard.GetVMin(), vMin);
    EXPECT_FLOAT_EQ(billboard.GetUMax(), uMax);
    EXPECT_FLOAT_EQ(billboard.GetVMax(), vMax);
}

TEST_F(BillboardTest, SheetCellsAreInsetByOneTexel)
{
    AnimatedBillboard billboard;
    billboard.Init(&sheet, 5, 2);
    billboard.SetGrid(4, 4);
    billboard.frameCount = 16;
    // The inset for a sheet 256 texels wide.
    const float texel = 1.0f / 256.0f;
    billboard.SetFrame(5);
    // In a grid of 4 by 4 a cell is 0.25 wide. Frame 5 is column 1 of row 1, so both axes run from
    // 0.25 to 0.5, less a texel at each end.
    ExpectUV(billboard, 0.25f + texel, 0.25f + texel, 0.5f - texel, 0.5f - texel);
    // Frame numbers are held within 0 to 15: 40 shows the last cell, and -3 below shows the first.
    billboard.SetFrame(40);
    ExpectUV(billboard, 0.75f + texel, 0.75f + texel, 1.0f - texel, 1.0f - texel);
    billboard.SetFrame(-3);
    ExpectUV(billboard, texel, texel, 0.25f - texel, 0.25f - texel);
}

TEST_F(BillboardTest, FramesStepWithTime)
{
    AnimatedBillboard once;
    once.Init(&sheet, 5, 2);
    once.SetGrid(4, 4);
    once.frameCount = 16;
    once.speed = 10.0f;
    once.Update(0.25f);
    // 10 frames a second for 0.25 s is 2.5. The whole part picks the cell, so frame 2 starts at u
    // = 0.5.
    EXPECT_FLOAT_EQ(once.GetCurrentFrame(), 2.5f);
    EXPECT_FALSE(once.IsFinished());
    EXPECT_FLOAT_EQ(once.GetUMin(), 0.5f + 1.0f / 256.0f) << "frame 2";
    once.Update(1.75f);
    // 2.5 + 17.5 = 20 is past the 16 frames. The value is held just under 16, so that its whole
    // part is still 15, the last cell.
    EXPECT_FLOAT_EQ(once.GetCurrentFrame(), 15.9999f);
    EXPECT_TRUE(once.IsFinished());
    ExpectUV(once, 0.75f + 1.0f / 256.0f, 0.75f + 1.0f / 256.0f, 1.0f - 1.0f / 256.0f, 1.0f - 1.0f / 256.0f);
    once.Update(0.1f);
    EXPECT_TRUE(once.IsFinished()) << "it stays at its end";

    AnimatedBillboard looping;
    looping.Init(&sheet, 5, 2);
    looping.SetGrid(4, 4);
    looping.frameCount = 16;
    looping.speed = 10.0f;
    looping.loop = true;
    looping.Update(2.0f);
    // 2 s at speed 10 reaches 20, past the end; the loop restarts at 0 and does not carry over the
    // remaining 4.
    EXPECT_EQ(looping.GetCurrentFrame(), 0.0f);
    EXPECT_TRUE(looping.IsFinished());
    looping.Update(0.05f);
    EXPECT_FLOAT_EQ(looping.GetCurrentFrame(), 0.5f);
    EXPECT_FALSE(looping.IsFinished()) << "finished holds for the one update that wrapped";
}

TEST_F(BillboardTest, FacesTheCameraStandingOnACorner)
{
    Billboard billboard;
    billboard.Init(&sheet, 5, 6);
    billboard.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    billboard.SetSize(2.0f); // corners 16 pixels from the centre
    EXPECT_EQ(Draw(billboard), 2);
    EXPECT_TRUE(Near(At(0, 0), WHITE));
    EXPECT_TRUE(Near(At(13, 0), WHITE)) << "a corner lies on the horizontal axis";
    EXPECT_TRUE(Near(At(0, -13), WHITE));
    // The diamond holds the points whose distances along x and y add up to at most 16; here they
    // add up to 20.
    EXPECT_TRUE(Near(At(10, 10), BLACK)) << "outside the diamond";
    EXPECT_TRUE(Near(At(20, 0), BLACK));

    // A quarter turn of pi / 4 sets the edges parallel to the screen's: a square of half edge 11.3 pixels.
    billboard.SetAngle(PI / 4.0f);
    // The colour multiplies the texture, and on the white sheet it comes out unchanged.
    billboard.SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Draw(billboard), 2);
    const gfx::Rgba red{255, 0, 0, 255};
    EXPECT_TRUE(Near(At(9, 9), red));
    EXPECT_TRUE(Near(At(-10, -10), red));
    // This point lay inside the diamond, 14 being under 16, but is outside the turned square,
    // whose edge is at 11.3.
    EXPECT_TRUE(Near(At(14, 0), BLACK));
    EXPECT_TRUE(Near(At(0, 14), BLACK));
}

TEST_F(BillboardTest, OutsideTheViewNothingIsDrawn)
{
    Billboard billboard;
    billboard.Init(&sheet, 5, 2);
    billboard.SetPosition(Vector3(0.0f, 0.0f, -1.5f));
    EXPECT_EQ(Draw(billboard), 0) << "behind the camera by more than its size";
    billboard.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // The same billboard draws once it is in front, so it was its place alone that held it back.
    EXPECT_EQ(Draw(billboard), 2);
}

TEST_F(BillboardTest, WithoutATextureNothingIsDrawnAndNothingBreaks)
{
    AnimatedBillboard billboard;
    billboard.Init(nullptr, 5, 2);
    billboard.SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    // No columns, rows or frames: Update must get by without dividing by them, and the coordinates
    // stay those of the whole texture, with no inset.
    billboard.SetGrid(0, 0);
    billboard.frameCount = 0;
    billboard.speed = 10.0f;
    billboard.Update(1.0f);
    ExpectUV(billboard, 0.0f, 0.0f, 1.0f, 1.0f);
    billboard.SetSize(0.0f);
    EXPECT_EQ(Draw(billboard), 0);
    EXPECT_TRUE(Near(At(0, 0), BLACK));
}

TEST_F(BillboardTest, TheRegistryMakesBillboards)
{
    std::unique_ptr<RenderObject> made(RenderObjectFactory::Instance()->Create("Billboard"));
    ASSERT_NE(made, nullptr);
    // The object made under the name "Billboard" has the same class id as an AnimatedBillboard.
    EXPECT_EQ(made->GetClassId(), 123);
    EXPECT_EQ(AnimatedBillboard().GetClassId(), 123);
}

} // namespace
