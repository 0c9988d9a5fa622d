/*
 * Keeps a small stack of earlier render states, pushed by Set and unwound by the destructor.
 */
#include "game/RenderStateScope.h"

RenderStateScope::~RenderStateScope()
{
    // Newest first, so a state set twice ends with its oldest value.
    while (count > 0) {
        count--;
        gfx::SetRenderState(saved[count].state, saved[count].value);
    }
}

void RenderStateScope::Set(gfx::RenderState state, gfx::StateValue value)
{
    // A full array ignores the request, since a change without a saved value could not be undone.
    // SetBlending takes five of the eight places.
    if (count == MOST_STATES)
        return;
    saved[count] = {state, gfx::GetRenderState(state)};
    count++;
    gfx::SetRenderState(state, value);
}

void RenderStateScope::SetBlending()
{
    Set(gfx::RenderState::ShadeMode, gfx::StateValue(gfx::ShadeMode::Gouraud));
    Set(gfx::RenderState::TextureRaster, gfx::StateOf(static_cast<const gfx::Raster*>(nullptr)));
    Set(gfx::RenderState::SourceBlend, gfx::StateValue(gfx::Blend::SourceAlpha));
    Set(gfx::RenderState::DestBlend, gfx::StateValue(gfx::Blend::InverseSourceAlpha));
    Set(gfx::RenderState::VertexAlpha, true);
}
