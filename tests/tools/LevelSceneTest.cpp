/*
 * Runs a real renderer in a bare popup window for each test and finds single objects in a level's
 * settings text. The window and the renderer singleton live from SetUp to TearDown, which takes
 * them down in the opposite order.
 */
#include "LevelSceneTest.h"

#include "engine/AsciiSerializer.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/VideoMode.h"
#include "platform/os/Window.h"
#include "render/RenderWare.h"

#include <cstring>
#include <vector>

namespace
{

const char* const WINDOW_CLASS = "Level Scene Window";
// Handed over by address, so it must outlive each test; its 800 x 600 matches WIDTH and HEIGHT.
const std::vector<gfx::VideoMode> MODES = {{800, 600, 32, 0, 60, 3}};

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// The text between the first two double quotes of the line.
String Quoted(const char* line)
{
    // With fewer than two quotes the result is empty.
    const char* first = strchr(line, '"');
    const char* second = first ? strchr(first + 1, '"') : nullptr;
    return second ? String(first + 1, second) : String();
}

bool StartsBlock(const char* line)
{
    return strncmp(line, "OBJECT START", 12) == 0 || strncmp(line, "DYNAMIC OBJECT START", 20) == 0;
}

} // namespace

void LevelSceneTest::SetUp()
{
    GameDirectoryTest::SetUp();
    RegisterWindowClass({WINDOW_CLASS, 0, Procedure, StockBrush::Black});
    window = CreateWindowEx(0, WINDOW_CLASS, "level scene", WS_POPUP, 0, 0, WIDTH, HEIGHT, nullptr);
    ASSERT_NE(window, nullptr);
    gfx::VideoModes::SetFakeList(&MODES);
    RenderWare* renderWare = RenderWare::Instance();
    renderWare->wantedWidth = WIDTH;
    renderWare->wantedHeight = HEIGHT;
    ASSERT_TRUE(renderWare->Initialise(window));
}

void LevelSceneTest::TearDown()
{
    // The world was a local of the test body and is already gone here, so the renderer must let go
    // of it before it shuts down.
    RenderWare::Instance()->SetWorld(nullptr);
    RenderWare::Instance()->SetCamera(nullptr);
    RenderWare::Instance()->Exit();
    gfx::Engine::ClearFaults();
    gfx::VideoModes::SetFakeList(nullptr);
    gfx::Image::SetSearchPath("");
    DestroyWindow(window);
    GameDirectoryTest::TearDown();
}

// A file that cannot be opened also gives false, and the object stays untouched.
bool LevelSceneTest::ReadSettingsBlock(int level, const char* castName, Object& object)
{
    String name = BuiltSettings(level);
    File* file = FileSystem::Instance()->OpenReadText(name.c_str());
    if (!file)
        return false;
    char line[999];
    bool found = false;
    while (!found && file->gets(line, sizeof(line))) {
        if (!StartsBlock(line))
            continue;
        // The name stands on the second line after the start line, so two lines are read ahead and
        // the position is put back for the serializer to read the block from its class line.
        int start = file->tell();
        char classLine[999] = "";
        char sectionLine[999] = "";
        file->gets(classLine, sizeof(classLine));
        file->gets(sectionLine, sizeof(sectionLine));
        file->seek(start, SEEK_SET);
        // The whole name must match, and the first match ends the search.
        if (Quoted(sectionLine) == castName) {
            AsciiSerializer reader(file, false);
            reader.Value(castName, &object);
            found = true;
        }
    }
    FileSystem::Instance()->Close(file);
    return found;
}
