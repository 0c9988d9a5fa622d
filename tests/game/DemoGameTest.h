#pragma once

#include "platform/gfx/VideoMode.h"
#include "tests/render/RenderTestSupport.h"

#include <vector>

// The renderer started on an 800 x 600 primary camera, with the demo game directory's archive open and its
// project path and quality word set, in a fresh temporary directory as the game directory for files the
// game writes. Fails when the build has not written the demo game directory.
class DemoGameTest : public RenderWindowTest
{
protected:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    void SetUp() override;
    void TearDown() override;

    std::vector<gfx::VideoMode> modes = {{WIDTH, HEIGHT, 32, 0, 60, 3}, {WIDTH, HEIGHT, 32, 1, 60, 3}};
};
