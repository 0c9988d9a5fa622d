#include "bench/BenchKit.h"

#include <epoxy/gl.h>

#include <utility>

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource)
{
    unsigned program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
        unsigned shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

void BeginGlFrame(unsigned framebuffer, int size, unsigned program)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size, size);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program);
}

BenchCamera::BenchCamera(int size)
    : frameBuffer(gfx::Raster::Create(size, size, 32, gfx::RasterType::Camera)),
      zBuffer(gfx::Raster::Create(size, size, 24, gfx::RasterType::ZBuffer))
{
    camera.SetFrameBuffer(frameBuffer.get());
    camera.SetZBuffer(zBuffer.get());
    camera.SetFrame(&frame);
    camera.SetViewWindow(1.0f, 1.0f);
    camera.SetNearClip(0.1f);
    camera.SetFarClip(100.0f);
}
