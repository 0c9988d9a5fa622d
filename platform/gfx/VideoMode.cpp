/*
 * Holds the list of video modes on offer and the index of the chosen one. Build fills the list
 * from the display, or from the fake list when one is set, and puts the choice back to 0.
 */
#include "platform/gfx/VideoMode.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Raster.h"

namespace gfx::VideoModes
{
namespace
{

// The sizes the game's start-up table offers; the list always holds them.
const int START_UP_SIZES[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

std::vector<VideoMode> modes;
const std::vector<VideoMode>* fakeModes = nullptr;
int current = 0;

bool HasExclusive(int width, int height, int depth)
{
    for (const VideoMode& mode : modes) {
        // Refresh rate and format do not count: an exclusive 640x480x32 mode at 75 Hz keeps the 60
        // Hz start-up entry out.
        if (mode.width == width && mode.height == height && mode.depth == depth &&
            (mode.flags & VIDEO_MODE_EXCLUSIVE)) {
            return true;
        }
    }
    return false;
}

} // namespace

int GetCount()
{
    return int(modes.size());
}

bool GetInfo(int index, VideoMode& mode)
{
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    mode = modes[index];
    return true;
}

bool Select(int index)
{
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    current = index;
    return true;
}

int GetCurrent()
{
    return current;
}

void SetFakeList(const std::vector<VideoMode>* list)
{
    // Build copies from this pointer again, so the vector must outlive its use. Null leaves the
    // present modes until the next Build.
    fakeModes = list;
    if (fakeModes) {
        modes = *fakeModes;
    }
}

void Build()
{
    current = 0;
    if (fakeModes) {
        modes = *fakeModes;
        return;
    }
    modes = Device::GetDisplayModes();
    for (const auto& size : START_UP_SIZES) {
        if (!HasExclusive(size[0], size[1], 32)) {
            modes.push_back({size[0], size[1], 32, VIDEO_MODE_EXCLUSIVE, 60, int(RasterFormat::Rgba8888)});
        }
    }
}

} // namespace gfx::VideoModes
