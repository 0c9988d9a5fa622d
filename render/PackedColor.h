#pragma once

#include <cstdint>

class Color;

// A colour as the kit's vertices carry it: alpha in bits 24-31, then red, green and blue, each channel
// times 255 and truncated. Channels outside 0 to 1 are clamped, so that none spills into its neighbour.
uint32_t PackColor(const Color& colour);
