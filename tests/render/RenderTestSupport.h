#pragma once

#include "platform/gfx/Vector.h"
#include "platform/gfx/VideoMode.h"
#include "platform/os/WindowTypes.h"
#include "tests/engine/LogTest.h"
#include "tests/platform/GfxTestSupport.h"

#include <string>
#include <vector>

class PrimaryCamera;

// A log in a fresh temporary directory and a render window for the renderer to start on (headless
// under the offscreen video driver). The renderer is left stopped.
class RenderWindowTest : public LogTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool Contains(const std::string& text) const { return ReadLog().find(text) != std::string::npos; }
    size_t Occurrences(const std::string& text) const;

    HWND window = nullptr;
};

// The renderer started on a 64 x 64 primary camera that is current, with the fake mode list below.
class RenderTest : public RenderWindowTest
{
protected:
    static constexpr int SIZE = 64;

    void SetUp() override;
    void TearDown() override;

    // Clears the primary camera and begins its update; EndFrame ends it.
    void BeginFrame(const gfx::Rgba& clear = {0, 0, 0, 255});
    void EndFrame();
    gfx::Rgba Probe(int x, int y);

    PrimaryCamera* camera = nullptr;
};

// A 32-bit image file in one colour, written through the kit (the renderer must be running).
void WriteImage(const char* name, int width, int height, const gfx::Rgba& colour);
using gfxtest::Near;
