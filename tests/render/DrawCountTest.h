#pragma once

#include "tests/render/RenderTestSupport.h"

#include <functional>

// A rendering test that draws inside one frame and reads what the kit was given.
class DrawCountTest : public RenderTest
{
protected:
    struct Drawn {
        int vertices = 0;
        int triangles = 0;
    };

    Drawn DrawFrame(const std::function<void()>& draw);
};
