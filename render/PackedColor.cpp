#include "render/PackedColor.h"

#include "engine/Color.h"

#include <algorithm>

namespace
{

uint32_t ChannelByte(float channel)
{
    return uint32_t(std::clamp(int(channel * 255.0f), 0, 255));
}

} // namespace

uint32_t PackColor(const Color& colour)
{
    return ChannelByte(colour.a) << 24 | ChannelByte(colour.r) << 16 | ChannelByte(colour.g) << 8 |
           ChannelByte(colour.b);
}
