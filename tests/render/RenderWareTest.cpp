/*
 * Checks how the renderer starts, fails, stops and keeps its current world and camera. The start
 * tests call Initialise themselves after planting video modes or faults, then judge the result by
 * return values, the log and the published watches. The other tests begin with a running renderer
 * and a current camera, and follow that camera through rendering, world changes, position queries
 * and settings. Modes, faults, wanted size and quality are shared state, so they must be set
 * before the call that reads them.
 */
#include "render/RenderWare.h"
#include "engine/WatchEntry.h"
#include "engine/AsciiSerializer.h"
#include "engine/CameraDistance.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/WW2Parameters.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/World.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWareSettings.h"
#include "render/World.h"
#include "tests/render/RenderTestSupport.h"

#include <cmath>
#include <fstream>

namespace
{

using RenderWareStartTest = RenderWindowTest;

// The arguments are not in the order of the record: flags come before the refresh rate there.
// Mode(800, 600, 16, 75) becomes {800, 600, 16, 1, 75, 3}, which the log shows as 800x600x16 75Hz
// format: 3 (EXCLUSIVE).
gfx::VideoMode Mode(int width, int height, int depth, int refresh = 60, int flags = 1)
{
    return {width, height, depth, flags, refresh, 3};
}

TEST_F(RenderWareStartTest, LogsEveryStepAndPublishesTheMetrics)
{
    // One mode has flags 0 and the other flags 1, so the log is checked both without and with the
    // EXCLUSIVE mark.
    const std::vector<gfx::VideoMode> modes = {Mode(640, 480, 32, 60, 0), Mode(800, 600, 16, 75)};
    gfx::VideoModes::SetFakeList(&modes);
    ASSERT_TRUE(RenderWare::Instance()->Initialise(window));
    RenderWare::Instance()->Exit();

    std::string log = ReadLog();
    const char* const lines[] = {"available video modes:\n",
                                 "\t0: 640x480x32 60Hz format: 3 \n",
                                 "\t1: 800x600x16 75Hz format: 3 (EXCLUSIVE)\n",
                                 "RenderWare v1.1.0 initialised.\n",
                                 "Vertex Shader Version: 3.30\n",
                                 "Pixel Shader Version: 3.30\n",
                                 "RenderWare exited gracefully.\n"};
    // Each search starts where the last line was found, so the lines must appear in this order,
    // though other lines may stand between them.
    size_t at = 0;
    for (const char* line : lines) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\nin\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    std::vector<std::string> names;
    for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
        names.push_back(watch.GetName());
    }
    const std::vector<std::string> metrics = {"Triangles",
                                              "Processed Triangles",
                                              "Vertices",
                                              "Texture Uploads",
                                              "Size Texture Uploads",
                                              "Resource Allocs",
                                              "Lights Changed",
                                              "Material Changes",
                                              "Render State Changes",
                                              "Texture Stage State Changes",
                                              "VB Switches"};
    // This stops the test when there are too few watches. Otherwise the subtraction below would
    // step back past the start of the vector.
    ASSERT_GE(names.size(), metrics.size());
    // Only the tail is compared, so watches registered earlier by other code do not matter, but
    // the eleven metrics must come last and in this order.
    EXPECT_EQ(std::vector<std::string>(names.end() - metrics.size(), names.end()), metrics);
}

TEST_F(RenderWareStartTest, ChoosesTheDeepestModeOfTheWantedSize)
{
    struct Case {
        std::vector<gfx::VideoMode> modes;
        int expected;
    };
    // In the first case the 32-bit mode at index 2 beats the 16-bit one at index 1. In the second
    // both matches are equally deep, so the earlier one wins although the other refreshes at 85
    // Hz. In the third nothing is 800 x 600 and mode 0 stays.
    const Case cases[] = {
        {{Mode(640, 480, 32), Mode(800, 600, 16), Mode(800, 600, 32)}, 2},
        {{Mode(640, 480, 32), Mode(800, 600, 32, 60), Mode(800, 600, 32, 85)}, 1},
        {{Mode(640, 480, 32), Mode(1024, 768, 32)}, 0},
    };
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->wantedWidth = 800;
    renderWare->wantedHeight = 600;
    renderWare->fullScreen = true;
    for (const Case& test : cases) {
        gfx::VideoModes::SetFakeList(&test.modes);
        ASSERT_TRUE(renderWare->Initialise(window));
        EXPECT_EQ(gfx::VideoModes::GetCurrent(), test.expected);
        EXPECT_EQ(renderWare->GetVideoModeCount(), int(test.modes.size()));
        // Each case needs a fresh start, because the mode is chosen during Initialise.
        renderWare->Exit();
    }
}

TEST_F(RenderWareStartTest, WithoutFullScreenNoModeIsSetButAllAreListed)
{
    const std::vector<gfx::VideoMode> modes = {Mode(640, 480, 32), Mode(800, 600, 32)};
    gfx::VideoModes::SetFakeList(&modes);
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->wantedWidth = 800;
    renderWare->wantedHeight = 600;
    ASSERT_TRUE(renderWare->Initialise(window));
    // Mode 1 has the wanted size, yet the current mode stays 0 because full screen is off.
    EXPECT_EQ(gfx::VideoModes::GetCurrent(), 0);
    EXPECT_TRUE(Contains("\t1: 800x600x32 60Hz format: 3 (EXCLUSIVE)\n"));

    // The 1 x 1 record is a marker: a successful query overwrites it with 800, while the indexes
    // just outside the list, -1 and 2, must leave it untouched.
    gfx::VideoMode record = Mode(1, 1, 1);
    EXPECT_TRUE(renderWare->GetVideoMode(1, record));
    EXPECT_EQ(record.width, 800);
    for (int outside : {-1, 2}) {
        record = Mode(1, 1, 1);
        EXPECT_FALSE(renderWare->GetVideoMode(outside, record));
        EXPECT_EQ(record.width, 1);
    }
}

TEST_F(RenderWareStartTest, OnlyTheWorldPluginIsRequired)
{
    const gfx::Plugin optional[] = {gfx::Plugin::Morph, gfx::Plugin::UserData, gfx::Plugin::MaterialEffects};
    // All three optional plugins fail in the same start, which shows that one failure does not
    // keep the later ones from being tried and logged.
    for (gfx::Plugin plugin : optional) {
        gfx::Engine::FailPlugin(plugin, true);
    }
    ASSERT_TRUE(RenderWare::Instance()->Initialise(window));
    EXPECT_TRUE(Contains("***ERROR: RenderWare::Initialise: Failed to attach RpMorph plugin.\n"));
    EXPECT_TRUE(Contains("***ERROR: RenderWare::Initialise: Failed to attach RpUserData plugin.\n"));
    EXPECT_TRUE(Contains("***ERROR: RenderWare::Initialise: Failed to attach RpMatFX plugin.\n"));
    RenderWare::Instance()->Exit();

    // The earlier faults are removed so that the world plugin alone decides the second start.
    gfx::Engine::ClearFaults();
    gfx::Engine::FailPlugin(gfx::Plugin::World, true);
    EXPECT_FALSE(RenderWare::Instance()->Initialise(window));
    EXPECT_TRUE(Contains("***ERROR: \nRenderWare::Initialise:(Warning) Failed to attach world plugin.\n"));
    // The log still holds the mode list of the first start. A count of 1 means that the failed
    // start added no second list.
    EXPECT_EQ(Occurrences("available video modes:"), 1u) << "the engine must not open";
    EXPECT_EQ(RenderWare::Instance()->GetPrimaryCamera(), nullptr);

    // The engine was let go: a later start works.
    gfx::Engine::ClearFaults();
    EXPECT_TRUE(RenderWare::Instance()->Initialise(window));
}

TEST_F(RenderWareStartTest, FailedStepsReturnFalseAndLeaveTheEngineStopped)
{
    EXPECT_FALSE(RenderWare::Instance()->Initialise(nullptr));
    EXPECT_TRUE(Contains("***ERROR: RenderWare::Initialise: Invalid window specified.\n"));

    struct Case {
        gfx::EngineStep step;
        const char* error;
    };
    const Case cases[] = {
        {gfx::EngineStep::Initialise, "RenderWare::Initialise: RenderWare Engine failed to initialise.\n"},
        {gfx::EngineStep::Open, "\nRenderWare::Initialise: Failed to open library.\n"},
        {gfx::EngineStep::Start, "\nRenderWare::Initialise: Failed to start engine.\n"},
    };
    // The fault is cleared before Exit, so it cannot reach the next case. Exit must also cope with
    // a start that got only part of the way, and it logs no graceful exit then.
    for (const Case& test : cases) {
        gfx::Engine::FailStep(test.step, true);
        EXPECT_FALSE(RenderWare::Instance()->Initialise(window));
        EXPECT_TRUE(Contains(test.error)) << test.error;
        gfx::Engine::ClearFaults();
        RenderWare::Instance()->Exit();
    }
    EXPECT_FALSE(Contains("RenderWare exited gracefully.")) << "the engine never ran";
    // A normal start after all the failures shows that none of them left the engine half open.
    EXPECT_TRUE(RenderWare::Instance()->Initialise(window));
}

// Both calls report success when the renderer is not running, so a caller need not treat a paint
// before the start as an error.
TEST_F(RenderWareStartTest, RenderAndPaintWithoutAStartDoNothing)
{
    EXPECT_TRUE(RenderWare::Instance()->BeginPaint());
    EXPECT_TRUE(RenderWare::Instance()->Render());
}

TEST_F(RenderTest, RenderPresentsTheFrameAndCopiesTheMetrics)
{
    BeginFrame();
    EndFrame();
    RenderWare::Instance()->BeginPaint();
    EXPECT_TRUE(RenderWare::Instance()->Render());
    // The value -1 cannot pass the check below, so a missing watch fails the test just as a low
    // count does.
    int allocations = -1;
    for (const WatchEntry& watch : Debug::Instance()->GetWatches()) {
        if (watch.GetName() == "Resource Allocs") {
            // A watch hands out an untyped pointer to its value. This metric is read as an int, so
            // the cast must match the type it was registered with.
            allocations = *static_cast<const int*>(watch.GetValue());
        }
    }
    // The primary camera's two rasters were made in this frame's count.
    EXPECT_GE(allocations, 2);
}

// The world and the camera are linked: replacing the world moves the camera to the new one, while
// setting none clears both. Setting a world again afterwards does not bring the camera back, so a
// caller has to set it anew.
TEST_F(RenderTest, SettingNoWorldAlsoDropsTheCamera)
{
    RenderWare* renderWare = RenderWare::Instance();
    World worlds[2];
    World* first = &worlds[0];
    World* second = &worlds[1];
    first->CreateWorld({{-1, -1, -1}, {1, 1, 1}});
    second->CreateWorld({{-1, -1, -1}, {1, 1, 1}});

    renderWare->SetWorld(first);
    renderWare->SetCamera(camera);
    EXPECT_EQ(camera->GetRwCamera()->GetWorld(), first->GetRwWorld());
    renderWare->SetWorld(second);
    EXPECT_EQ(renderWare->GetCamera(), camera) << "the camera moves with the world";
    EXPECT_EQ(camera->GetRwCamera()->GetWorld(), second->GetRwWorld());

    renderWare->SetWorld(nullptr);
    EXPECT_EQ(renderWare->GetWorld(), nullptr);
    EXPECT_EQ(renderWare->GetCamera(), nullptr);
    renderWare->SetWorld(first);
    EXPECT_EQ(renderWare->GetCamera(), nullptr);
    // The worlds are locals of this test, so the renderer lets go of the last one before they are
    // destroyed.
    renderWare->SetWorld(nullptr);
}

TEST_F(RenderTest, ACameraLeavesItsKitWorldWhenItStopsBeingCurrent)
{
    gfx::World kitWorld({{-10, -10, -10}, {10, 10, 10}});
    // The camera is added straight to the kit's world, without SetWorld, so the renderer has to
    // take the link from the camera itself when it detaches it.
    kitWorld.AddCamera(camera->GetRwCamera());
    RenderWare::Instance()->SetCamera(nullptr);
    EXPECT_EQ(camera->GetRwCamera()->GetWorld(), nullptr);

    kitWorld.AddCamera(camera->GetRwCamera());
    RenderWare::Instance()->SetCamera(camera);
    // The second half reaches the same detachment through Exit, while kitWorld still exists.
    // TearDown later calls SetCamera(nullptr) and Exit again, so both must accept a renderer that
    // has already stopped.
    RenderWare::Instance()->Exit();
    EXPECT_EQ(RenderWare::Instance()->GetCamera(), nullptr);
    EXPECT_EQ(RenderWare::Instance()->GetPrimaryCamera(), nullptr);
}

TEST_F(RenderTest, CameraQueriesReadTheCurrentCameraFrame)
{
    gfx::Frame* frame = camera->GetFrame();
    frame->Rotate({0.0f, 1.0f, 0.0f}, 90.0f, gfx::Combine::Replace);
    // The move is applied after the turn, so the camera stands at exactly (3, 4, 0). Applied
    // before the turn, it would end at (0, 4, -3). The point (3, 4, 12) used below is therefore 12
    // away.
    frame->Translate({3.0f, 4.0f, 0.0f}, gfx::Combine::Postcat);

    Vector3 position = *RenderWare::Instance()->GetCameraPosition();
    EXPECT_NEAR(position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(position.y, 4.0f, 1e-5f);
    // The installed distance answers for every render object.
    EXPECT_NEAR(GetDistanceToCamera(Vector3(3.0f, 4.0f, 12.0f)), 12.0f, 1e-4f);

    // Columns right, up and at: M (0, 0, 1) is the view direction, here +x after a quarter turn about y.
    Vector3 at = *RenderWare::Instance()->GetCameraOrientation() * VECTOR3_Z;
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    // The same quarter turn takes +x to -z, so the right column is (0, 0, -1). Checking a second
    // axis catches a transposed matrix, which would give +1 here.
    Vector3 right = *RenderWare::Instance()->GetCameraOrientation() * VECTOR3_X;
    EXPECT_NEAR(right.z, -1.0f, 1e-5f);

    // Without a current camera the last answers stay.
    RenderWare::Instance()->SetCamera(nullptr);
    EXPECT_NEAR(RenderWare::Instance()->GetCameraPosition()->x, 3.0f, 1e-5f);
}

TEST_F(RenderTest, SettingsApplyTheFarClipOfTheDetailQuality)
{
    const char* text = "[RenderWare Settings] \"RenderWare\"\n{\n    \"near clip\" 0.5\n    \"far clip low\" 100\n"
                       "    \"far clip medium\" 200\n    \"far clip high\" 300\n    \"view x\" 0.4\n"
                       "    \"view y\" 0.6\n}\n\n";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the loop opens the file.
    std::ofstream("settings.txt") << text;
    struct Case {
        int quality;
        float farClip;
    };
    // 7 is a hand-edited options file: the nearest quality is used.
    const Case cases[] = {{0, 100.0f}, {1, 200.0f}, {2, 300.0f}, {7, 300.0f}, {-3, 100.0f}};
    for (const Case& test : cases) {
        // Quality is set before the settings are read, because the far clip is picked from the
        // three values at that point. Out-of-range values go to the nearer end: 7 takes the high
        // clip of 300 and -3 the low clip of 100.
        WW2Parameters::Instance()->quality = test.quality;
        File* file = FileSystem::Instance()->OpenReadText("settings.txt");
        ASSERT_NE(file, nullptr);
        AsciiSerializer reader(file, false);
        renderWareSettings.Serialize(&reader, "RenderWare");
        FileSystem::Instance()->Close(file);
        // Reading the settings is enough to change the running camera; no separate apply call is
        // made.
        EXPECT_FLOAT_EQ(camera->GetFarClip(), test.farClip) << test.quality;
        EXPECT_FLOAT_EQ(camera->GetNearClip(), 0.5f);
        EXPECT_FLOAT_EQ(camera->GetRwCamera()->GetViewWindowX(), 0.4f);
    }
    // Quality and settings are global objects, so they are set back here to keep this test's clip
    // distances out of later tests.
    WW2Parameters::Instance()->quality = 2;
    renderWareSettings = RenderWareSettings();
}

} // namespace
