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
// Before the engine starts this chooses the mode it starts in; afterwards it switches at once.
// Asking for the current mode does nothing. False for an index outside the list.
bool Select(int index);
int GetCurrent();

// Test seam: a fixed list in place of the display's (null returns to the display).
void SetFakeList(const std::vector<VideoMode>* modes);

// Inside the kit: rebuilds the list (engine open) and applies the choice (engine start).
void Build();
void Apply();

} // namespace VideoModes
} // namespace gfx
