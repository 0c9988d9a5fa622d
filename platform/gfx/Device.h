#pragma once

#include "platform/gfx/Vector.h"
#include "platform/gfx/VideoMode.h"

#include <cstdint>
#include <vector>

// Inside the kit only: the window and OpenGL context the kit draws with.
namespace gfx::Device
{

// Makes a 3.3 core context on the given window, or on a hidden window of the kit's own when the
// window is null or has no SDL window behind it. False (and a log line) on failure.
bool Open(void* window);
void Close();
bool IsOpen();

void GetDrawableSize(int& width, int& height);
// Where the window shows what the kit presents, in drawable pixels from the top-left: the window's
// client area (for a desktop-covering window, its scaled and centred part).
PixelRect GetPresentArea();
void SwapBuffers();
// The window's picture as drawn so far, its rows bottom first, four bytes a pixel (red, green, blue, alpha).
std::vector<uint8_t> ReadDrawable(int width, int height);
// The display's modes: the desktop mode first (not exclusive), then every listed mode.
std::vector<VideoMode> GetDisplayModes();

} // namespace gfx::Device
