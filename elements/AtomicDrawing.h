#pragma once

namespace gfx
{
class Atomic;
} // namespace gfx

// Draws one atomic of a model on its own, when its world bounding sphere can be in the current camera's view.
void DrawAtomicInView(const gfx::Atomic* atomic);
