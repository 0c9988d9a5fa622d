/*
 * Drives the engine through Initialise, Open and Start and back through Stop, Close and Terminate,
 * checking what each stage permits and what it refuses. Most tests begin with the engine down and
 * take only the steps they need, while the shared teardown unwinds whatever was reached. Faults, a
 * fake mode list and a changed video driver stand in for failures and displays that the machine
 * may not have. The last test uses the common drawing fixture instead, because it needs a camera
 * to count draws.
 */
#include "tests/platform/GfxTestSupport.h"

#include "platform/gfx/VideoMode.h"
#include "platform/os/OsWindow.h"

#include <cstdlib>

namespace gfxtest
{
namespace
{

using gfx::EngineStep;
using gfx::Plugin;
using gfx::Engine::FailStep;
namespace Engine = gfx::Engine;

class GfxEngineTest : public ::testing::Test
{
protected:
    // Faults go first, or an injected one would make the closing steps below fail and leave the
    // engine up for the next test. A fake mode list is a local of the test body and already
    // destroyed here, so it is withdrawn before the engine is touched. The results are ignored,
    // since a step whose stage was never reached just returns false.
    void TearDown() override
    {
        Engine::ClearFaults();
        gfx::VideoModes::SetFakeList(nullptr);
        Engine::Stop();
        Engine::Close();
        Engine::Terminate();
    }

    LogCapture log;
};

TEST_F(GfxEngineTest, StepsRunInOrderAndBackAgain)
{
    EXPECT_FALSE(Engine::Open(nullptr));
    EXPECT_TRUE(Engine::Initialise(32 << 20));
    EXPECT_TRUE(Engine::AttachPlugin(Plugin::World));
    EXPECT_TRUE(Engine::IsPluginAttached(Plugin::World));
    EXPECT_FALSE(Engine::IsPluginAttached(Plugin::Skin));
    EXPECT_TRUE(Engine::InitialiseAnimationToolkit());
    EXPECT_FALSE(Engine::Start());
    EXPECT_TRUE(Engine::Open(nullptr));
    // Plugins attach only between Initialise and Open.
    EXPECT_FALSE(Engine::AttachPlugin(Plugin::Skin));
    EXPECT_EQ(Engine::GetMetrics(), nullptr);
    EXPECT_TRUE(Engine::Start());
    EXPECT_TRUE(Engine::IsStarted());
    EXPECT_NE(Engine::GetMetrics(), nullptr);
    // A started engine must be stopped before it can close; the refusal leaves it running, so the
    // Stop below still succeeds.
    EXPECT_FALSE(Engine::Close());
    EXPECT_TRUE(Engine::Stop());
    EXPECT_TRUE(Engine::Close());
    EXPECT_TRUE(Engine::Terminate());
    EXPECT_TRUE(log.Contains("out of order"));
    // And once more: the kit starts again after a full stop.
    EXPECT_TRUE(Engine::Initialise(0));
    EXPECT_TRUE(Engine::Open(nullptr));
    EXPECT_TRUE(Engine::Start());
}

class GfxEngineFaultTest : public GfxEngineTest, public ::testing::WithParamInterface<EngineStep>
{
};

TEST_P(GfxEngineFaultTest, AnInjectedFaultFailsItsStepOnly)
{
    FailStep(GetParam(), true);
    // A braced list is evaluated left to right, so the six steps run in their proper order. The
    // array must keep the order of the EngineStep values, because the parameter indexes it: for
    // Open, steps[0] must be true and steps[1] false. Later entries go unchecked, as they depend
    // on the step that failed.
    bool steps[] = {Engine::Initialise(0), Engine::Open(nullptr), Engine::Start(),
                    Engine::Stop(),        Engine::Close(),       Engine::Terminate()};
    EXPECT_FALSE(steps[int(GetParam())]);
    for (int i = 0; i < int(GetParam()); ++i) {
        EXPECT_TRUE(steps[i]) << "step " << i;
    }
    EXPECT_TRUE(log.Contains("injected"));
}

INSTANTIATE_TEST_SUITE_P(Steps, GfxEngineFaultTest,
                         ::testing::Values(EngineStep::Initialise, EngineStep::Open, EngineStep::Start,
                                           EngineStep::Stop, EngineStep::Close, EngineStep::Terminate));

TEST_F(GfxEngineTest, AFailingPluginLeavesTheOthersAttached)
{
    ASSERT_TRUE(Engine::Initialise(0));
    Engine::FailPlugin(Plugin::Morph, true);
    EXPECT_FALSE(Engine::AttachPlugin(Plugin::Morph));
    EXPECT_TRUE(Engine::AttachPlugin(Plugin::UserData));
    EXPECT_FALSE(Engine::IsPluginAttached(Plugin::Morph));
}

TEST_F(GfxEngineTest, WithoutOpenGlOpeningFailsWithALogLine)
{
    // Video started by an earlier test would keep its driver.
    ASSERT_TRUE(StopWindowSystem()) << "a window of an earlier test still lives";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the text getenv returned; afterwards the old pointer
    // only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_TRUE(Engine::Initialise(0));
    bool opened = Engine::Open(nullptr);
    if (old) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.Contains("no OpenGL 3.3 core context"));
    EXPECT_FALSE(Engine::Start());
    EXPECT_EQ(gfx::Raster::Create(4, 4, 32, gfx::RasterType::Camera), nullptr);
}

TEST_F(GfxEngineTest, VersionAndCapsAreFixed)
{
    uint32_t version = Engine::GetVersion();
    // The major number sits above bit 16 and the next digit in bits 12 to 15, so any version from
    // 0x11000 to 0x11fff passes.
    EXPECT_EQ(version >> 16, 1u);
    EXPECT_EQ((version >> 12) & 0xf, 1u);
    EXPECT_EQ(Engine::GetDeviceCaps().vertexShaderVersion & 0xffff, 0x0330u);
}

TEST_F(GfxEngineTest, TheDisplayListHoldsTheStartUpSizes)
{
    ASSERT_TRUE(Engine::Initialise(0));
    ASSERT_TRUE(Engine::Open(nullptr));
    gfx::VideoMode mode;
    ASSERT_TRUE(gfx::VideoModes::GetInfo(0, mode));
    EXPECT_EQ(mode.flags & gfx::VIDEO_MODE_EXCLUSIVE, 0);
    const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    for (const auto& size : sizes) {
        bool found = false;
        // Entry 0 is the windowed mode checked above, so the search for exclusive sizes starts at
        // 1.
        for (int i = 1; i < gfx::VideoModes::GetCount(); ++i) {
            ASSERT_TRUE(gfx::VideoModes::GetInfo(i, mode));
            found = found || (mode.width == size[0] && mode.height == size[1] && mode.depth == 32 &&
                              (mode.flags & gfx::VIDEO_MODE_EXCLUSIVE));
        }
        EXPECT_TRUE(found) << size[0] << "x" << size[1];
    }
    EXPECT_FALSE(gfx::VideoModes::GetInfo(gfx::VideoModes::GetCount(), mode));
    EXPECT_FALSE(gfx::VideoModes::GetInfo(-1, mode));
}

TEST_F(GfxEngineTest, AFakeListReplacesTheDisplayAndTheChoiceHolds)
{
    std::vector<gfx::VideoMode> fake = {{800, 600, 32, 0, 60, 3}, {800, 600, 16, 1, 60, 1}, {640, 480, 32, 1, 75, 3}};
    gfx::VideoModes::SetFakeList(&fake);
    ASSERT_TRUE(Engine::Initialise(0));
    ASSERT_TRUE(Engine::Open(nullptr));
    ASSERT_EQ(gfx::VideoModes::GetCount(), 3);
    gfx::VideoMode mode;
    ASSERT_TRUE(gfx::VideoModes::GetInfo(2, mode));
    EXPECT_EQ(mode.refreshRate, 75);
    EXPECT_TRUE(gfx::VideoModes::Select(2));
    // One past the last index is refused and must not disturb the choice of 2, which also has to
    // survive Start.
    EXPECT_FALSE(gfx::VideoModes::Select(3));
    ASSERT_TRUE(Engine::Start());
    EXPECT_EQ(gfx::VideoModes::GetCurrent(), 2);
    EXPECT_TRUE(gfx::VideoModes::Select(0));
    EXPECT_EQ(gfx::VideoModes::GetCurrent(), 0);
}

TEST_F(GfxTest, MetricsCountTheFrameUntilItIsShown)
{
    const gfx::Metrics* metrics = gfx::Engine::GetMetrics();
    ASSERT_NE(metrics, nullptr);
    DrawRect(0, 0, 4, 4, {255, 255, 255, 255});
    EXPECT_EQ(metrics->triangles, 2);
    EXPECT_EQ(metrics->vertices, 4);
    gfx::SetRenderState(gfx::RenderState::ZWrite, 0);
    // Exactly one, so the rectangle drawn before must not have counted any state change of its
    // own.
    EXPECT_EQ(metrics->renderStateChanges, 1);
    gfx::SetRenderState(gfx::RenderState::TextureFilter, int(gfx::TextureFilter::Nearest));
    EXPECT_EQ(metrics->textureStageStateChanges, 1);
    EXPECT_TRUE(camera.ShowRaster(nullptr, 0));
    // The pointer fetched at the start reads live counters, which showing the frame sets back to
    // zero.
    EXPECT_EQ(metrics->triangles, 0);
}

} // namespace
} // namespace gfxtest
