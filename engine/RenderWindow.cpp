/*
 * Runs the main window from creation to shutdown. Create opens it and starts the renderer and the
 * sound; after that Update measures each frame, hands over the input and advances the game, while
 * WndProc records input between the steps. Update does not draw: it invalidates the window, and
 * the picture follows when WM_PAINT reaches Paint. The alive flag gates frame steps and painting;
 * Create sets it, CloseRenderWindow and Destroy clear it. WM_CLOSE leads through OnClose to
 * Shutdown and the quit message.
 */
#include "engine/RenderWindow.h"

#include "engine/CAmbrelApp.h"
#include "engine/Debug.h"
#include "engine/Globals.h"
#include "engine/InputController.h"
#include "engine/KeyboardInput.h"
#include "engine/MainProgram.h"
#include "engine/MouseInput.h"
#include "engine/TimeInfo.h"
#include "platform/os/Cursor.h"
#include "platform/os/MessageQueue.h"
#include "platform/os/Messages.h"
#include "platform/os/Paint.h"
#include "platform/os/PerformanceCounter.h"
#include "platform/os/Process.h"
#include "platform/os/Window.h"
#include "render/PrimaryCamera.h"
#include "render/RenderWare.h"
#include "sound/SampleManager.h"
#include "sound/SoundEngine.h"

namespace
{

const char* const WINDOW_CLASS = "Fullscreen Window";
// Shorter frames wait: their time adds to the next one.
constexpr float MINIMUM_FRAME_TIME = 0.005f;
// Longer frames (loading, a dragged window) are cut, so physics and movement stay stable.
constexpr float MAXIMUM_FRAME_TIME = 0.3f;
constexpr int NO_COUNTER_EXIT_CODE = 3;
constexpr int QUIT_CODE = 123;

} // namespace

RenderWindow renderWindow;

HWND RenderWindow::window = nullptr;
bool RenderWindow::alive = false;
bool RenderWindow::hasFocus = true;
bool RenderWindow::focusLost = false;
bool RenderWindow::capturedAtFocusLoss = false;
bool RenderWindow::firstFrame = true;
int64_t RenderWindow::frequency = 0;
// Counter value of the last step that was long enough to run, not of the last call to Update.
int64_t RenderWindow::lastAccepted = 0;
float RenderWindow::frameRate = 0.0f;
float RenderWindow::frameTime = 0.0f;
bool RenderWindow::ranUpdate = false;

bool RenderWindow::Create(HWND parent)
{
    RegisterWindowClass(WindowClass{WINDOW_CLASS, CS_HREDRAW | CS_VREDRAW, WndProc, StockBrush::White});
    // A new window starts with the focus, and its first frame step takes the reference time.
    alive = true;
    hasFocus = true;
    focusLost = false;
    capturedAtFocusLoss = false;
    firstFrame = true;
    ranUpdate = false;
    RenderWare* renderWare = RenderWare::Instance();
    // The 100 by 100 of the popup does not last: SetWindowPos below gives it the wanted size.
    if (renderWare->fullScreen)
        window = CreateWindowEx(0, WINDOW_CLASS, "", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, parent);
    else {
        window = CreateWindowEx(0, WINDOW_CLASS, "", WS_CHILD | WS_MAXIMIZE, 0, 0, 0, 0, parent);
        // The editor's frame holds the render size, or less on a smaller screen: the game renders at its area.
        RECT area;
        GetClientRect(window, area);
        renderWare->wantedWidth = area.right;
        renderWare->wantedHeight = area.bottom;
    }
    ShowWindow(window, SW_SHOW);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, renderWare->wantedWidth, renderWare->wantedHeight, SWP_SHOWWINDOW);
    SetFocus(window);

    Debug::Instance()->AddWatch("fps", &frameRate, "Statistics");
    // The value is in seconds, whatever the name says.
    Debug::Instance()->AddWatch("delta time ms", &frameTime, "Statistics");

    renderWare->Initialise(window);
    // A failed sound start is not fatal: the sound engine is disabled and Create still succeeds.
    SoundEngine::Instance()->SetEnabled(SampleManager::Instance()->Init(window));
    return true;
}

bool RenderWindow::Destroy()
{
    // Cleared first, so a frame step or paint that comes during the teardown does nothing.
    alive = false;
    DebugPrint("RenderWindow Destroy\n");
    DebugPrint("SoundEngine::Instance()->Clear()\n");
    SoundEngine::Instance()->Clear();
    DebugPrint("SampleManager::Instance()->RemoveAllSamples()\n");
    SampleManager::Instance()->RemoveAllSamples();
    DebugPrint("SoundEngine::Instance()->Exit()\n");
    SoundEngine::Instance()->Exit();
    DebugPrint("SampleManager::Instance()->Exit()\n");
    SampleManager::Instance()->Exit();
    DebugPrint("RenderWare::Instance()->Exit()\n");
    RenderWare::Instance()->Exit();
    DebugPrint("RenderWare::Instance()->Exit() ok\n");
    return true;
}

bool RenderWindow::Update()
{
    // Reset before the early returns, so a step that stops at one of them reports that no game
    // update ran.
    ranUpdate = false;
    if (!alive)
        return false;
    // The first step only sets the reference time. The counter is read again right after it, so dt
    // is close to zero and the step normally ends at the minimum check.
    if (firstFrame) {
        if (!QueryPerformanceFrequency(frequency)) {
            DebugMessageBox("No Performance Counter!");
            AbnormalEnd(NO_COUNTER_EXIT_CODE);
        }
        QueryPerformanceCounter(lastAccepted);
        firstFrame = false;
    }
    int64_t now = 0;
    QueryPerformanceCounter(now);
    // Ticks divided by ticks per second give seconds: 50,000 ticks at 10,000,000 per second are
    // 0.005. Only the quotient is narrowed to float, as the raw counts can be too large for it.
    float dt = float((long double)(now - lastAccepted) / (long double)frequency);
    // lastAccepted stays as it is here. With calls 3 ms and 6 ms after it, the first returns and
    // the second runs with dt 0.006. The result is true because the window is still alive.
    if (dt < MINIMUM_FRAME_TIME)
        return true;
    if (dt > MAXIMUM_FRAME_TIME)
        dt = MAXIMUM_FRAME_TIME;
    // Taken from the clock even when dt was cut, so the excess is dropped, not caught up later:
    // after a 2 s load the game sees 0.3 s.
    lastAccepted = now;
    frameTime = dt;
    // dt is at least 0.005 here, so this cannot divide by zero and the rate stays at or below
    // about 200.
    frameRate = 1.0f / dt;

    TimeInfo::Instance()->Update(dt);
    MouseInput* mouse = MouseInput::Instance();
    // Supplies the position only. The buttons come from OnMouse, which passes -1 for both
    // coordinates while the mouse is captured.
    if (mouse->IsCaptured()) {
        POINT cursor;
        GetCursorPos(cursor);
        mouse->Set(cursor.x, cursor.y, -1);
    }
    KeyboardInput::Instance()->Update(dt);
    mouse->Update(dt);
    InputController::Instance()->Update(dt);
    // Recentred only after this frame's position has been handed over and processed; doing it
    // earlier would replace that position with the centre.
    if (mouse->IsCaptured())
        CentreCursor();

    // A positive gameStepTime wins, even over the pause, and makes the step fixed. Otherwise a
    // pause still runs the update, but with 0, and normal play scales the time: 0.02 s at a
    // gameSpeed of 0.5 advances the game by 0.01 s.
    MainProgram::Instance()->Update(gameStepTime > 0.0f ? gameStepTime : gamePaused ? 0.0f : dt * gameSpeed);
    ranUpdate = true;
    // Asks for a WM_PAINT; false means the background is not erased first.
    InvalidateRect(window, nullptr, false);
    return true;
}

void RenderWindow::CentreCursor()
{
    RECT client;
    GetClientRect(window, client);
    // An 800 by 600 client area gives (400, 300), which ClientToScreen then shifts by the window's
    // place on the screen.
    POINT centre{(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    ClientToScreen(window, centre);
    SetCursorPos(centre.x, centre.y);
    // Given in screen coordinates, the same space Update reads with GetCursorPos, so the
    // recentring itself does not count as movement.
    MouseInput::Instance()->ResetPosition(centre.x, centre.y);
}

// Cases that break still go on to DefWindowProc; WM_ERASEBKGND alone returns early. WM_CLOSE
// depends on this, since the default handling is what destroys the window.
LRESULT RenderWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (alive)
            OnSize(hwnd, LowWord(uintptr_t(lParam)), HighWord(uintptr_t(lParam)));
        break;
    case WM_SETFOCUS:
        OnFocus(true);
        break;
    case WM_KILLFOCUS:
        OnFocus(false);
        break;
    case WM_PAINT:
        if (alive)
            Paint(hwnd);
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_DESTROY:
        // The handle dies with the window: nothing may reach the window through it afterwards.
        window = nullptr;
        break;
    case WM_ERASEBKGND:
        // Reports the background as already erased, so the white class brush does not flash up
        // before a paint.
        return 1;
    case WM_SETCURSOR:
        SetArrowCursor();
        break;
    case WM_KEYDOWN:
        KeyboardInput::Instance()->KeyDown(int(wParam));
        break;
    case WM_KEYUP:
        KeyboardInput::Instance()->KeyUp(int(wParam));
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (alive && hasFocus)
            OnMouse(wParam, lParam);
        break;
    case WM_MOUSEWHEEL:
        // Converts the delta to whole notches: with WHEEL_DELTA at 120, a delta of 240 gives 2.
        if (alive)
            MouseInput::Instance()->SetWheel(GetWheelDeltaWParam(wParam) / WHEEL_DELTA);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RenderWindow::Paint(HWND hwnd)
{
    // BeginPaint and EndPaint must enclose either branch: they mark the area as painted, and
    // without them WM_PAINT would keep coming back.
    PAINTSTRUCT paint;
    BeginPaint(hwnd, paint);
    if (MainProgram::Instance()->IsRunning())
        MainProgram::Instance()->Render();
    else
        FillRect(hwnd, paint.paintRect, StockBrush::Black);
    EndPaint(hwnd, paint);
}

void RenderWindow::OnMouse(WPARAM wParam, LPARAM lParam)
{
    MouseInput* mouse = MouseInput::Instance();
    int buttons = int(wParam);
    // While captured the frame step reads the cursor itself.
    if (mouse->IsCaptured())
        mouse->Set(-1, -1, buttons);
    else
        mouse->Set(GetXLParam(lParam), GetYLParam(lParam), buttons);
}

void RenderWindow::OnSize(HWND hwnd, int width, int height)
{
    // A child follows its parent's client area; a top-level window keeps its own size. A move to another
    // size sends that size, which the raster takes then.
    if (HWND parent = GetParent(hwnd)) {
        RECT area;
        GetClientRect(parent, area);
        if (area.right - area.left != width || area.bottom - area.top != height) {
            MoveWindow(hwnd, 0, 0, area.right - area.left, area.bottom - area.top);
            return;
        }
    }
    // The camera can be null: Create sets alive before it makes the window, so a WM_SIZE can
    // arrive before the renderer is initialised.
    if (PrimaryCamera* camera = RenderWare::Instance()->GetPrimaryCamera())
        camera->SetRasterSize(width, height);
}

void RenderWindow::OnFocus(bool gained)
{
    MouseInput* mouse = MouseInput::Instance();
    if (gained) {
        hasFocus = true;
        if (focusLost && capturedAtFocusLoss) {
            mouse->Capture(true);
            // The pointer was elsewhere meanwhile: the view takes it back without turning.
            CentreCursor();
        }
        return;
    }
    hasFocus = false;
    // Read before the release below, so that regaining the focus can restore the capture.
    capturedAtFocusLoss = mouse->IsCaptured();
    if (capturedAtFocusLoss)
        mouse->Capture(false);
    focusLost = true;
}

void RenderWindow::OnClose()
{
    DebugPrint("RenderWindow: Exit\n");
    // The window still exists during Shutdown: WndProc passes WM_CLOSE to the default handling
    // only after this method returns.
    Shutdown();
    DebugPrint("RenderWindow: Exit 2\n");
    DebugPrint("AfxPostQuitMesage");
    PostQuitMessage(QUIT_CODE);
    DebugPrint("AfxPostQuitMesage ok");
}

void FocusRenderWindow()
{
    if (renderWindow.IsAlive())
        SetFocus(renderWindow.GetHwnd());
}

void CloseRenderWindow()
{
    // A repeated call stops here, so WM_CLOSE is posted once.
    if (!RenderWindow::alive)
        return;
    DebugPrint("CloseRenderWindow\n");
    // Cleared before the message is handled, so no further frame step or paint runs.
    RenderWindow::alive = false;
    // Posted, not sent: the caller returns first and the shutdown runs later from the message
    // loop.
    PostMessage(RenderWindow::window, WM_CLOSE, 0, 0);
}
