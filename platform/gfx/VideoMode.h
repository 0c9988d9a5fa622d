#pragma once

#include <vector>

namespace gfx
{

constexpr int VIDEO_MODE_EXCLUSIVE = 1;

struct VideoMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    int flags = 0;
    int refreshRate = 0;
    int format = 0; // a RasterFormat value
};

namespace VideoModes
{

// The list is built when the engine opens: the display's modes and then the start-up sizes
// 640x480, 800x600, 1024x768, 1280x1024 and 1600x1200 (32-bit, exclusive) that the display lacks.
int GetCount();
bool GetInfo(int index, VideoMode& mode);
// Records the mode the game renders at; the window system owns the window's full-screen state and
// the frame buffer is sized by its owner (Raster::Resize), so choosing changes nothing on screen by
// itself. False for an index outside the list.
bool Select(int index);
int GetCurrent();

// Test seam: a fixed list in place of the display's (null returns to the display).
void SetFakeList(const std::vector<VideoMode>* modes);

// Inside the kit: rebuilds the list when the engine opens.
void Build();

} // namespace VideoModes
} // namespace gfx
