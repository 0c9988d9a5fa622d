/*
 * Tests the falling drops, the alpha ripple of the cloud and the picture the rain draws. The drops
 * are static and placed from the global random numbers, so the tests on them call ResetRandom,
 * construct a Rain and then look at the shared array. Update moves the drops by a fixed step per
 * call, which lets the tests predict positions from the number of updates.
 */
#include "game/Rain.h"

#include "engine/Factories.h"
#include "engine/Random.h"
#include "platform/gfx/RenderState.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A drop index whose height is the given one at construction.
int DropAt(float y)
{
    // The comparison is exact, so a lookup has to come before the first Update moves the drops.
    // Callers check for the -1 of a height that no drop has.
    for (int i = 0; i < Rain::DROP_COUNT; i++)
        if (Rain::GetDrops()[i].y == y)
            return i;
    return -1;
}

TEST(RainTest, TheFirstRainFillsTheBoxAndEveryDropFallsTheSameSpeed)
{
    ResetRandom();
    Rain rain;
    // Both start values lie beyond the opposite end of the box, so the first drop replaces them.
    float lowest = 100.0f;
    float highest = -100.0f;
    for (int i = 0; i < Rain::DROP_COUNT; i++) {
        const Rain::Drop& drop = Rain::GetDrops()[i];
        lowest = std::min(lowest, drop.y);
        highest = std::max(highest, drop.y);
        ASSERT_GE(drop.x, -100.0f);
        ASSERT_LT(drop.x, 100.0f);
        ASSERT_EQ(drop.vy, -2.0f);
    }
    EXPECT_EQ(lowest, -20.0f);
    EXPECT_EQ(highest, 44.0f);

    // The same draws again give the same drops.
    Rain::Drop first = Rain::GetDrops()[0];
    ResetRandom();
    Rain again;
    EXPECT_EQ(Rain::GetDrops()[0].x, first.x);
    EXPECT_EQ(Rain::GetDrops()[0].z, first.z);
}

TEST(RainTest, ADropAtFortyTwoRespawnsAtTheTopAfterThirtyFourUpdates)
{
    ResetRandom();
    Rain rain;
    int index = DropAt(42.0f);
    ASSERT_GE(index, 0);
    const Rain::Drop& drop = Rain::GetDrops()[index];
    float x = drop.x;
    for (int update = 0; update < 33; update++)
        rain.Update(0.016f);
    // An update moves the drop by vy and then slows the fall by 0.01. After 33 updates that is -66
    // + 0.01 * (0 + 1 + ... + 32) = -60.72, so the drop is at -18.72. The next step of -1.67 would
    // take it to -20.39, below the box's floor of -20, and it respawns.
    EXPECT_NEAR(drop.y, 42.0f - 66.0f + 0.005f * 33 * 32, 1e-3f);
    EXPECT_NEAR(drop.x, x - 0.5f * 33, 1e-3f);
    rain.Update(0.016f);
    EXPECT_GE(drop.y, 40.0f);
    EXPECT_LE(drop.y, 44.0f);
    // A respawn restores the starting velocity too; otherwise the drop would return with its
    // slowed fall.
    EXPECT_EQ(drop.vx, -0.5f);
    EXPECT_EQ(drop.vy, -2.0f);
    EXPECT_EQ(drop.vz, -0.3f);
}

TEST(RainTest, DropsDriftOneStepPerUpdateWhateverTheFrameTime)
{
    ResetRandom();
    Rain rain;
    int index = DropAt(30.0f);
    ASSERT_GE(index, 0);
    const Rain::Drop& drop = Rain::GetDrops()[index];
    // A drift scaled by the frame time would fail at once: the drop would stand still at 0.
    for (float dt : {0.0f, 0.001f, 1.0f}) {
        float x = drop.x;
        float z = drop.z;
        rain.Update(dt);
        EXPECT_NEAR(drop.x, x - 0.5f, 1e-4f) << dt;
        EXPECT_NEAR(drop.z, z - 0.3f, 1e-4f) << dt;
    }
}

TEST(RainTest, CloudAlphaRipplesAboutAHundred)
{
    struct Case {
        float x, y, z, time;
        int alpha;
    };
    // Three sines add about 33 each to a base of 100. All at 1 give 200; the last row has a single
    // one at -1, which gives 66.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 100},
        // sin(pi/2) three times: the brightest.
        {2.0f * 3.1415925f, 3.1415925f / 2.0f, 2.0f * 3.1415925f, 0.0f, 200},
        {0.0f, -3.1415925f / 2.0f, 0.0f, 0.0f, 66},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Rain::CloudAlpha(c.x, c.y, c.z, c.time), c.alpha, 1) << c.x << " " << c.y << " " << c.z;
}

class RainDrawTest : public RenderTest
{
};

TEST_F(RainDrawTest, TheRegisteredRainDrawsItsCloudOverEverythingAndRestoresTheStates)
{
    std::unique_ptr<RenderObject> rain(RenderObjectFactory::Instance()->Create("Rain"));
    ASSERT_NE(rain, nullptr);
    EXPECT_STREQ(rain->GetClassName(), "Rain");
    // The cull mode in force is not known beforehand, so it is noted here; the other states are
    // compared with fixed values.
    gfx::StateValue cull = gfx::GetRenderState(gfx::RenderState::CullMode);

    BeginFrame();
    rain->Update(0.1f);
    rain->Render();
    EndFrame();
    gfx::Rgba cloud = Probe(SIZE / 2, SIZE / 2);
    EXPECT_GT(cloud.b, cloud.r) << "the grey-blue cloud around the camera";
    EXPECT_GT(cloud.b, 20);
    EXPECT_LT(cloud.b, 120) << "translucent over black";
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZTest), 1);
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::ZWrite), 1);
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::VertexAlpha), 0);
    EXPECT_EQ(gfx::GetRenderState(gfx::RenderState::CullMode), cull);
}

} // namespace
