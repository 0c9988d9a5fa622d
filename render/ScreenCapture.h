#pragma once

#include "engine/String.h"

class Camera;

namespace gfx
{
class Image;
} // namespace gfx

// A new 32-bit image of the camera's frame buffer, row 0 at the top; null without a frame buffer. The
// caller deletes it.
gfx::Image* CreateImageFromCamera(Camera* camera);
// An uncompressed 24-bit TGA, rows bottom-up, each pixel blue, green, red. Nothing is left on disk
// when it fails.
bool WriteTga(const gfx::Image* image, const char* fileName);
// "Dunmarrow - %04d.tga" for the counter, moved on past the highest capture number already in the
// current directory so that no earlier capture is overwritten. The counter then holds the number
// used; the caller raises it after the capture.
String ScreenCaptureName(int& counter);
