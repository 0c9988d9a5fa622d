#pragma once

#include "platform/gfx/RenderState.h"

#include <vector>

// Sets render states for the span of a drawing routine and puts every one back, newest first, when it
// goes out of scope.
class RenderStateSaver
{
public:
    RenderStateSaver() = default;
    ~RenderStateSaver();
    RenderStateSaver(const RenderStateSaver&) = delete;
    RenderStateSaver& operator=(const RenderStateSaver&) = delete;

    void Set(gfx::RenderState state, gfx::StateValue value);

private:
    struct Record {
        gfx::RenderState state;
        gfx::StateValue previous;
    };
    std::vector<Record> records;
};
