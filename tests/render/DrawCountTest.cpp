/*
 * Measures a draw callback by copying the counters inside an open frame and subtracting them
 * before the frame is closed.
 */
#include "tests/render/DrawCountTest.h"

#include "platform/gfx/Engine.h"

DrawCountTest::Drawn DrawCountTest::DrawFrame(const std::function<void()>& draw)
{
    BeginFrame();
    gfx::Metrics before = gfx::Engine::Counters();
    draw();
    const gfx::Metrics& after = gfx::Engine::Counters();
    Drawn drawn{after.vertices - before.vertices, after.triangles - before.triangles};
    EndFrame();
    return drawn;
}
