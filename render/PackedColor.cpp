/*
 * Turns float colour channels into bytes through one shared conversion, so both output formats
 * agree on every channel.
 */
#include "render/PackedColor.h"

#include "engine/Color.h"

#include <algorithm>

uint8_t ColorChannelByte(float channel)
{
    // 0.5 gives 127.5 and so 127; 1.2 gives 306, clamped to 255.
    return uint8_t(std::clamp(int(channel * 255.0f), 0, 255));
}

uint32_t PackColor(const Color& colour)
{
    return uint32_t(ColorChannelByte(colour.a)) << 24 | uint32_t(ColorChannelByte(colour.r)) << 16 |
           uint32_t(ColorChannelByte(colour.g)) << 8 | uint32_t(ColorChannelByte(colour.b));
}

gfx::Rgba ToRgba(const Color& colour)
{
    return {ColorChannelByte(colour.r), ColorChannelByte(colour.g), ColorChannelByte(colour.b),
            ColorChannelByte(colour.a)};
}
