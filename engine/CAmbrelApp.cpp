#include "engine/CAmbrelApp.h"

#include "engine/DXInput.h"
#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/EditorHost.h"
#include "engine/FileSystem.h"
#include "engine/GameState.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/InputMapperDefault.h"
#include "engine/MainProgram.h"
#include "engine/ProcessorInfo.h"
#include "engine/RenderWindow.h"
#include "engine/SettingsManager.h"
#include "engine/WW2Parameters.h"
#include "platform/os/CurrentDirectory.h"
#include "platform/os/Cursor.h"
#include "platform/os/HeapTuning.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Paint.h"
#include "platform/os/SystemVersion.h"
#include "platform/os/Window.h"
#include "render/RenderWare.h"

#include <ctime>

namespace
{

const char* const DASHES = "---------------------------------------------------\n";
// The frame path ends with the same code as the render window's close.
constexpr int QUIT_CODE = 123;
// Frames a second of a state that waits for the player (the menu, the pause page): while the player acts, and
// once nothing has come from the player for a while, when nothing but the background moves.
constexpr double PACED_FRAME_RATE = 30.0;
constexpr double RESTING_FRAME_RATE = 8.0;
constexpr double RESTING_AFTER_SECONDS = 1.0;

// Set by the first Shutdown: the render window's close and the editor frame's destruction both call it.
bool shutDown = false;

const char* YesNo(int flags, int bit)
{
    return (flags & bit) ? "Yes" : "No";
}

} // namespace

CAmbrelApp theApp;
InputMapperDefault* defaultInputMapper = nullptr;

bool CAmbrelApp::InitInstance()
{
    KeepFreedHeapMemory();
    Debug::Instance()->Init();
    LogBanner();

    FileSystem::Instance()->LoadDataFile("data\\data.dat");
    WW2Parameters::Instance()->Load("options.txt");
    SettingsManager::Instance()->LoadSettings("data\\config.txt");

    RenderWare* renderWare = RenderWare::Instance();
    const ScreenSize& size = VIDEO_MODE_SIZES[WW2Parameters::Instance()->GetVideoMode()];
    renderWare->wantedWidth = size.width;
    renderWare->wantedHeight = size.height;
    // The developer's switch to the editor: a frame with menus around the render window.
    EditorHost* editor = GetEditorHost();
    SettingsManager* config = SettingsManager::Instance();
    bool windowed = editor && config->HasSetting("editor", nullptr) && config->GetInt("editor", nullptr) == 1;
    renderWare->fullScreen = !windowed;
    // MainProgram::Init loads the configuration again.
    SettingsManager::Instance()->Clear();
    shutDown = false;

    HWND frame = renderWare->fullScreen ? nullptr : editor->CreateFrame(size.width, size.height);
    if (frame) {
        SetMainWindow(frame);
        // The game renders at the frame's client area, which a small screen makes smaller than the mode.
        RECT area;
        GetClientRect(frame, area);
        if (area.right != size.width || area.bottom != size.height)
            DebugPrint("the editor's frame fits the screen: the game renders at %dx%d, not %dx%d\n", int(area.right),
                       int(area.bottom), size.width, size.height);
    } else {
        renderWare->fullScreen = true;
        renderWindow.Create(GetDesktopWindow());
        SetMainWindow(renderWindow.GetHwnd());
    }

    InputController::Instance();
    DXInput::Instance()->Init(this, GetMainWindow());
    defaultInputMapper = new InputMapperDefault;
    InputController::Instance()->RegisterInputMapper(defaultInputMapper);

    MainProgram::Instance()->Init();
    ShowCursor(false);
    return true;
}

bool CAmbrelApp::OnIdle(long)
{
    Debug::Instance()->ClearStatus();
    Debug::Instance()->Update();
    // What failed on another thread (a background save) is said within a frame, whatever state runs.
    FlushDeferredLog();
    Debug::Instance()->RefreshWatches();
    EditorHost* editor = GetEditorHost();
    if (editor && !RenderWare::Instance()->fullScreen)
        editor->ReadControlPanel(gameSpeed, gamePaused, physicsEnabled, gameStepTime);
    renderWindow.Update();
    if (editor && !RenderWare::Instance()->fullScreen)
        editor->OnFrameStep(renderWindow.RanUpdate());
    // Every idle call paints, also when the frame step found too little time passed.
    InvalidateRect(renderWindow.GetHwnd(), nullptr, false);
    return true;
}

double CAmbrelApp::IdlePeriod()
{
    GameState* state = MainProgram::Instance()->GetCurrentState();
    if (state && state->PacesFrames())
        return 1.0 / (SecondsSinceInput() < RESTING_AFTER_SECONDS ? PACED_FRAME_RATE : RESTING_FRAME_RATE);
    // A game the editor's control panel holds waits for the developer.
    EditorHost* editor = GetEditorHost();
    if (double period = editor ? editor->FramePeriod() : 0.0; period > 0.0)
        return period;
    // Play is paced to the display; where the swap waits for the display, the frames already take that long.
    return 1.0 / GetDisplayRefreshRate();
}

void CAmbrelApp::LogBanner()
{
    DebugPrint("%s", DASHES);
    DebugPrint("Veskaline: Dunmarrow\n");
    DebugPrint("%s", DASHES);
    DebugPrint("Build: %s %s\n", __DATE__, __TIME__);
    DebugPrint("Version 1.01\n");
    DebugPrint("\n");

    char started[64];
    time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || strftime(started, sizeof(started), "%Y-%m-%d %H:%M:%S", &local) == 0)
        started[0] = '\0';
    DebugPrint("Started at: %s\n", started);

    SystemVersion version = GetSystemVersion();
    DebugPrint("Windows version: %x.%02x build %04x\n", version.major, version.minor, version.build & 0x7FFF);

    startDirectory = GetCurrentDirectory() + "\\";
    DebugPrint("Starting in directory %s\n", startDirectory.c_str());
    LogProcessor();
}

void CAmbrelApp::LogProcessor()
{
    ProcessorInfo info;
    GetProcessorInfo(&info);
    DebugPrint("Vendor Name: %s\n", info.vendorName);
    DebugPrint("CPU Model: %s\n", info.modelName);
    const struct {
        const char* name;
        int bit;
    } features[] = {
        {"MMX", PROCESSOR_MMX}, {"SSE", PROCESSOR_SSE}, {"SSE2", PROCESSOR_SSE2}, {"3DNOW", PROCESSOR_3DNOW}};
    for (const auto& feature : features)
        DebugPrint("  Support for %s: %s\n", feature.name, YesNo(info.processorFeatures, feature.bit));
    for (const auto& feature : features)
        DebugPrint("  OS Support for %s: %s\n", feature.name, YesNo(info.osFeatures, feature.bit));
    DebugPrint("\n");
}

void Shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    DebugPrint("MainProgram::Instance()->Exit()\n");
    MainProgram::Instance()->Exit();
    DebugPrint("MainProgram::Instance()->Exit() ok\n");

    DXInput::Instance()->Exit();
    InputController::Instance()->UnregisterInputMapper(defaultInputMapper);
    delete defaultInputMapper;
    defaultInputMapper = nullptr;
    InputController::Instance()->Exit();
    DebugPrint("InputController::Instance()->Exit() ok\n");

    DebugPrint("renderWindow.Destroy() \n");
    renderWindow.Destroy();
    DebugPrint("renderWindow.Destroy() ok\n");
}

void ShutdownFromFrame()
{
    if (shutDown)
        return;
    Shutdown();
    PostQuitMessage(QUIT_CODE);
}
