#pragma once

#include "platform/os/WindowTypes.h"

#include <cstdint>

// The program's own window: the renderer draws into it, it receives the keyboard and the mouse, and its
// closing starts the shutdown. Its frame step measures the frame, turns the input gathered by the window
// procedure into this frame's input and advances the game; drawing happens on WM_PAINT. There is one
// render window per process, so its state is static.
class RenderWindow
{
public:
    // Registers "Fullscreen Window", creates the window at the renderer's wanted size, and starts the
    // renderer and the sound.
    bool Create(HWND parent);
    // Stops the sound and the renderer; the window itself goes with the default handling of WM_CLOSE.
    bool Destroy();
    // The frame step; false while the window is not alive.
    bool Update();
    // Null once the window is destroyed.
    HWND GetHwnd() const { return window; }
    // Whether the last frame step ran the game's update (a step under 5 ms does not).
    bool RanUpdate() const { return ranUpdate; }
    bool IsAlive() const { return alive; }

    static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend void CloseRenderWindow();

    static void Paint(HWND window);
    static void OnMouse(WPARAM wParam, LPARAM lParam);
    static void OnSize(HWND hwnd, int width, int height);
    static void OnFocus(bool gained);
    static void OnClose();
    // Moves the cursor to the centre of the client area and makes it the mouse's position.
    static void CentreCursor();

    static HWND window;
    static bool alive;
    static bool hasFocus;
    static bool focusLost;
    static bool capturedAtFocusLoss;
    static bool firstFrame;
    static int64_t frequency;
    static int64_t lastAccepted;
    static float frameRate;
    static float frameTime;
    static bool ranUpdate;
};

extern RenderWindow renderWindow;

// Gives the keyboard focus to the render window while it is alive.
void FocusRenderWindow();
// Stops frame steps and painting at once and posts WM_CLOSE, which shuts the program down.
void CloseRenderWindow();
