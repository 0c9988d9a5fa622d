#include "tests/support/GameHarness.h"

#include "engine/BackgroundWrite.h"
#include "engine/CAmbrelApp.h"
#include "engine/EditorHost.h"
#include "engine/Globals.h"
#include "engine/Random.h"
#include "engine/RenderWindow.h"
#include "engine/Singleton.h"
#include "game/GameWW2.h"
#include "game/GameWW2Menu.h"
#include "game/KuebelwagenPlayerControl.h"
#include "game/Player.h"
#include "platform/os/Cursor.h"
#include "platform/os/Paint.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/SyntheticInput.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"

#include <cstring>
#include <utility>

namespace
{

constexpr double COUNTS_PER_SECOND = 1e9;
// Far from 0, so that no earlier reading of the real clock lies ahead of it.
constexpr int64_t MANUAL_CLOCK_START = int64_t(1) << 50;
// The small size divides the full one: software rendering's cost goes with the pixels.
constexpr int SMALL_DIVISOR = 4;
// While the level plays, one frame in this many is painted: the drawing is still exercised throughout the run.
constexpr int PAINT_EVERY = 8;

// The cursor's show count, which start-up lowers, read without changing it.
int CursorCount()
{
    int count = ShowCursor(true) - 1;
    ShowCursor(false);
    return count;
}

// Shows or hides the cursor until its show count is the one given.
void SetCursorCount(int count)
{
    for (int now = ShowCursor(true); now != count;)
        now = ShowCursor(now < count);
}

bool PlaysPastStartScreen()
{
    GameWW2* play = GameWW2::Current();
    return play && !play->IsAtStartScreen();
}

// The car's gun's cursor moves in the raster's pixels, so that a small raster would change the play.
bool Drives()
{
    return dynamic_cast<KuebelwagenPlayerControl*>(Player::Instance()->GetControl()) != nullptr;
}

} // namespace

GameHarness::GameHarness(const std::string& project)
    : directory(project), savedOptions(*WW2Parameters::Instance()), states(*GameStateFactory::Instance()),
      savedSpeed(gameSpeed), savedPaused(gamePaused), savedPhysics(physicsEnabled), savedStepTime(gameStepTime)
{
    memcpy(savedBindings, keyBindings, sizeof(savedBindings));
}

GameHarness::GameHarness(const std::string& project, DemoCopy demo)
    : directory(project, demo), savedOptions(*WW2Parameters::Instance()), states(*GameStateFactory::Instance()),
      savedSpeed(gameSpeed), savedPaused(gamePaused), savedPhysics(physicsEnabled), savedStepTime(gameStepTime)
{
    memcpy(savedBindings, keyBindings, sizeof(savedBindings));
}

GameHarness::~GameHarness()
{
    // The game goes down in its own directory, as a close of its window takes it down (once: a game that quit
    // is down already), and its managers with it, as at the process's end.
    if (!previousDirectory.empty()) {
        Shutdown();
        // A save still being written lands in this game's directory, and says what failed in this game's log.
        BackgroundWrite::Instance()->Wait();
        if (EditorHost* editor = GetEditorHost())
            editor->DestroyFrame();
        // The window a close would have taken down with the game.
        if (IsWindow(Window()))
            DestroyWindow(Window());
        Singletons::ResetSince(managersBefore);
        theApp.ForgetQuit();
        std::filesystem::current_path(previousDirectory);
        // The levels left their control and damage divisor with the player.
        *Player::Instance() = Player();
        // Typed in the run that ended.
        GameWW2Menu::quickStart = false;
        SetCursorCount(cursorCount);
    }
    *WW2Parameters::Instance() = savedOptions;
    memcpy(keyBindings, savedBindings, sizeof(savedBindings));
    *GameStateFactory::Instance() = states;
    gameSpeed = savedSpeed;
    gamePaused = savedPaused;
    physicsEnabled = savedPhysics;
    gameStepTime = savedStepTime;
    UseRealClock();
    // Start-up set the full-screen flag; the renderer of the next test starts in its window.
    RenderWare::Instance()->fullScreen = false;
}

bool GameHarness::Start()
{
    managersBefore = Singletons::Count();
    cursorCount = CursorCount();
    previousDirectory = std::filesystem::current_path();
    std::filesystem::current_path(directory.Path());
    UseManualClock(MANUAL_CLOCK_START);
    // The game draws the random numbers a fresh process draws, whatever the tests before it drew.
    ResetRandom();
    // The time since the player's last input counts from the start, not from a game before on another clock.
    theApp.ForgetQuit();
    if (!theApp.InitInstance())
        return false;
    if (PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera()) {
        fullWidth = int(camera->GetWidth());
        fullHeight = int(camera->GetHeight());
    }
    // The first idle call only takes the frame step's reference time, and paints what start-up left.
    theApp.RunFrames(1);
    return true;
}

bool GameHarness::Frames(int count)
{
    for (int frame = 0; frame < count; frame++) {
        bool plays = levelsSmall && PlaysPastStartScreen();
        FitRaster(plays && !Drives());
        AdvanceManualClock(int64_t(frameLength * COUNTS_PER_SECOND));
        bool skips =
            skippedPaints == SkippedPaints::OfEveryState || (plays && skippedPaints == SkippedPaints::OfSmallLevels);
        unpaintedFrames = skips ? (unpaintedFrames + 1) % PAINT_EVERY : 0;
        bool running = RunFrame(unpaintedFrames == 0);
        std::function<void()> call = std::exchange(frameEnd, nullptr);
        if (!running)
            return false;
        if (call)
            call();
    }
    return true;
}

bool GameHarness::RunFrame(bool paint)
{
    painted = paint;
    return theApp.RunFrames(1, paint ? nullptr : Window());
}

void GameHarness::RepaintAtFullSize()
{
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    if (!camera)
        return;
    float width = camera->GetWidth();
    FitRaster(false);
    if (camera->GetWidth() == width && painted)
        return;
    InvalidateRect(Window(), nullptr, false);
    theApp.PumpMessagesOnce();
    painted = true;
}

bool GameHarness::UnseenFrames(int count)
{
    bool small = std::exchange(levelsSmall, true);
    bool running = Frames(count);
    levelsSmall = small;
    if (running && !small)
        RepaintAtFullSize();
    return running;
}

// The camera's raster at the size the game started at, or at the small size.
void GameHarness::FitRaster(bool small)
{
    PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera();
    if (!camera || fullWidth <= 0 || fullHeight <= 0)
        return;
    int divisor = small ? SMALL_DIVISOR : 1;
    int width = fullWidth / divisor;
    int height = fullHeight / divisor;
    if (int(camera->GetWidth()) != width || int(camera->GetHeight()) != height)
        camera->SetRasterSize(width, height);
}

bool GameHarness::RunUntilQuit(int maxFrames)
{
    for (int frame = 0; frame < maxFrames && Frames(1); frame++) {
    }
    return HasQuit();
}

void GameHarness::KeyDown(const char* key)
{
    SyntheticKeyDown(Window(), key);
}

void GameHarness::KeyUp(const char* key)
{
    SyntheticKeyUp(Window(), key);
}

void GameHarness::Tap(const char* key)
{
    KeyDown(key);
    Frames(1);
    KeyUp(key);
    Frames(1);
}

HWND GameHarness::Window() const
{
    return renderWindow.GetHwnd();
}

bool GameHarness::HasQuit() const
{
    return theApp.HasQuit();
}

int GameHarness::QuitCode() const
{
    return theApp.GetQuitCode();
}
