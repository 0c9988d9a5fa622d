#include "render/RenderStateSaver.h"

RenderStateSaver::~RenderStateSaver()
{
    for (const Record& record : records) {
        gfx::SetRenderState(record.state, record.previous);
    }
}

void RenderStateSaver::Set(gfx::RenderState state, gfx::StateValue value)
{
    gfx::StateValue previous = gfx::GetRenderState(state);
    gfx::SetRenderState(state, value);
    records.push_back({state, previous});
}
