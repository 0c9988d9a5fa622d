#pragma once

#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Raster.h"

#include <memory>

// What the kit-against-bare-OpenGL benchmarks share.

// Compiles and links a vertex and a fragment shader for a bare OpenGL baseline.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource);
// Clears a square framebuffer to opaque black, depth test on, no blending, drawing with the program.
void BeginGlFrame(unsigned framebuffer, int size, unsigned program);

// A square camera at the origin looking along +z (view window 1, near 0.1, far 100) on rasters of
// its own.
class BenchCamera
{
public:
    explicit BenchCamera(int size);

    gfx::Camera& Get() { return camera; }
    gfx::Raster* GetFrameBuffer() const { return frameBuffer.get(); }

private:
    std::unique_ptr<gfx::Raster> frameBuffer;
    std::unique_ptr<gfx::Raster> zBuffer;
    gfx::Frame frame;
    gfx::Camera camera;
};
