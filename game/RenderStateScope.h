#pragma once

#include "platform/gfx/RenderState.h"

// Render states set for one drawing and put back in reverse order when the scope ends, in a fixed
// array, so that drawing every frame allocates nothing.
class RenderStateScope
{
public:
    RenderStateScope() = default;
    ~RenderStateScope();
    RenderStateScope(const RenderStateScope&) = delete;
    RenderStateScope& operator=(const RenderStateScope&) = delete;

    void Set(gfx::RenderState state, gfx::StateValue value);
    // Untextured, Gouraud, source alpha over inverse source alpha, with the vertices' alpha.
    void SetBlending();

private:
    static constexpr int MOST_STATES = 8;
    struct Saved {
        gfx::RenderState state;
        gfx::StateValue value;
    };
    Saved saved[MOST_STATES];
    int count = 0;
};
