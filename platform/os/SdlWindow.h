#pragma once

// Platform-internal: the SDL side of a window, for the other stand-ins under platform/.

#include "platform/os/WindowTypes.h"

struct SDL_Window;

// The SDL window that shows the window: its own for a top-level window, its top-level ancestor's for a
// child. Null for the desktop window or where no video driver runs.
SDL_Window* SdlWindowOf(HWND window);
// Whether that SDL window was created for OpenGL.
bool SdlWindowHasGl(HWND window);
// Where the client area appears inside the SDL window, in SDL window coordinates: the whole window, or for a
// desktop-covering pop-up its client size scaled to fit and centred.
RECT SdlClientViewport(HWND window);
// Draws the overlay of the present hook, if one is set, into the SDL window about to be presented.
void RunPresentHook(SDL_Window* sdl);
