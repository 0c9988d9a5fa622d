#pragma once

class Color;
class Rect;
class Vector2;

namespace gfx
{
class Raster;
} // namespace gfx

// While true every primitive sets and restores its own render states; a caller that draws a batch with
// states of its own clears it for the batch, and the primitives then set none (nor bind the raster).
extern bool primitiveStates;

// Screen rectangles in pixels from the top-left; texture rectangles in texture coordinates. They draw
// with the current camera, inside its update.
namespace Primitives2D
{

void DrawRect(const Rect& rect, const Color& colour);
void DrawTexturedRect(gfx::Raster* raster, const Rect& rect, const Rect& uvRect, const Color& colour);
// Turned by the angle (radians) about the pivot.
void DrawRotatedRect(gfx::Raster* raster, const Rect& rect, const Rect& uvRect, const Vector2& pivot, float angle,
                     const Color& colour);

} // namespace Primitives2D
