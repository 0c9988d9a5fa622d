#include "render/RenderStateSaver.h"

RenderStateSaver::~RenderStateSaver()
{
    // Newest first, so a state set twice ends at the value it had before the first.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        gfx::SetRenderState(record->state, record->previous);
    }
}

void RenderStateSaver::Set(gfx::RenderState state, gfx::StateValue value)
{
    gfx::StateValue previous = gfx::GetRenderState(state);
    gfx::SetRenderState(state, value);
    records.push_back({state, previous});
}
