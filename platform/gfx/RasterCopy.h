#pragma once

#include "platform/gfx/Vector.h"

namespace gfx
{
class Raster;
}

// Inside the kit: scaled copies of a colour raster into the bound framebuffer, drawn as one textured quad.
// A software device builds the program of its own framebuffer blit anew in every process, where the
// compiled form of a program of ours is kept in its shader cache between runs.
namespace gfx::RasterCopy
{

bool Create();
void Destroy();

// Copies the source's pixels, filtered linearly and without blending, onto the area of the bound draw
// framebuffer, in device rows: the source's row 0 goes to the area's first row (a raster's top), or when
// flipped to its last (a window's top). Only the scissor box limits it; nothing else of the render state
// counts. False (and a log line) before Create.
bool Copy(const Raster& source, const PixelRect& area, bool flipped);

} // namespace gfx::RasterCopy
