#pragma once

#include "platform/gfx/Vector.h"

#include <cstdint>

class Color;

// A colour as the kit's vertices carry it: alpha in bits 24-31, then red, green and blue, each channel
// times 255 and truncated. Channels outside 0 to 1 are clamped, so that none spills into its neighbour.
uint32_t PackColor(const Color& colour);
// The same colour as the kit's four-byte record, clamped the same way.
gfx::Rgba ToRgba(const Color& colour);
uint8_t ColorChannelByte(float channel);
