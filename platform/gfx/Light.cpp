/*
 * Unlinks a dying light from its world and reads its direction from its frame, +z without one.
 */
#include "platform/gfx/Light.h"

#include "platform/gfx/Frame.h"
#include "platform/gfx/World.h"

namespace gfx
{

Light::~Light()
{
    if (world) {
        world->RemoveLight(this);
    }
}

Vector Light::GetDirection() const
{
    return frame ? Normalize(frame->GetWorld().at) : Vector{0.0f, 0.0f, 1.0f};
}

} // namespace gfx
