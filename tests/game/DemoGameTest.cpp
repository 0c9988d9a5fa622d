/*
 * Starts the renderer on a fake list of video modes and opens the demo archive from the build
 * folder, so that tests can load game files by their usual paths. TearDown closes the archive and
 * clears the world and project path before the window goes.
 */
#include "tests/game/DemoGameTest.h"

#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "render/RenderWare.h"

#include <filesystem>

namespace
{

// The build folder: the test runs from build/tests/game.
std::filesystem::path DemoArchive()
{
    // Drops the program's name and two folders: build/tests/game/x gives build.
    std::filesystem::path build =
        std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path();
    return build / "game" / "data" / "data.dat";
}

} // namespace

void DemoGameTest::SetUp()
{
    RenderWindowTest::SetUp();
    std::filesystem::path archive = DemoArchive();
    ASSERT_TRUE(std::filesystem::exists(archive)) << "no demo game directory at " << archive;
    // Comes before Initialise, so that the renderer starts with these modes in place.
    gfx::VideoModes::SetFakeList(&modes);
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->wantedWidth = WIDTH;
    renderWare->wantedHeight = HEIGHT;
    ASSERT_TRUE(renderWare->Initialise(window));
    FileSystem::Instance()->LoadDataFile(archive.c_str());
    projectPath = "game\\";
    qualityName = "High";
    texturePath = "texturesHigh\\";
}

void DemoGameTest::TearDown()
{
    FileSystem::Instance()->CloseDataFile();
    RenderWare::Instance()->SetWorld(nullptr);
    projectPath = "";
    RenderWindowTest::TearDown();
}
