/*
 * Draws one raster's pixels as a textured quad into whatever framebuffer the caller has bound.
 * Create builds the program, vertex array and sampler once, and Copy uses them until Destroy. The
 * area is set by the viewport and the part of the texture by one uniform, so the four vertices
 * need no buffer.
 */
#include "platform/gfx/RasterCopy.h"

#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/Shader.h"

#include <epoxy/gl.h>

namespace gfx::RasterCopy
{
namespace
{

// The quad's corners come from the vertex number: no vertex data to upload.
const char* VERTEX_SHADER = R"(#version 330 core
uniform vec4 sourceArea; // texture coordinates at the area's first corner, then at its last
out vec2 uv;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    uv = mix(sourceArea.xy, sourceArea.zw, corner);
    gl_Position = vec4(2.0 * corner - 1.0, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
out vec4 fragment;
void main()
{
    fragment = texture(image, uv);
}
)";

// A nonzero program is the sign that Create succeeded; Create and Copy both test it.
GLuint program = 0;
GLint sourceArea = -1;
GLuint vertexArray = 0;
GLuint sampler = 0;

} // namespace

bool Create()
{
    if (program) {
        return true;
    }
    program = Shader::Link(VERTEX_SHADER, FRAGMENT_SHADER, "raster copy: the program");
    if (!program) {
        return false;
    }
    sourceArea = glGetUniformLocation(program, "sourceArea");
    glUseProgram(program);
    // The sampler uniform stays on texture unit 0, the unit Copy binds to.
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glUseProgram(0);
    // Holds no attributes, but the core profile refuses to draw without a vertex array bound.
    glGenVertexArrays(1, &vertexArray);
    // A bound sampler overrides the texture's own filter and wrap settings, so the copy neither
    // depends on them nor alters them.
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void Destroy()
{
    glDeleteSamplers(1, &sampler);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    // Zeroed so that Copy refuses to run and Create can build everything again.
    program = vertexArray = sampler = 0;
}

bool Copy(const Raster& source, const PixelRect& area, bool flipped)
{
    if (!program) {
        LogError("raster copy: the engine is not started");
        return false;
    }
    if (area.width <= 0 || area.height <= 0) {
        return true;
    }
    // Taken first, because it may release held draws that set GL state of their own.
    GLuint texture = source.GetTexture();
    const Raster& root = source.GetRoot();
    // Texture coordinates are fractions of the root: a source at x 64 and 64 wide in a root of 256
    // spans 0.25 to 0.5.
    float left = float(source.GetRect().x) / root.GetWidth();
    float right = float(source.GetRect().x + source.GetWidth()) / root.GetWidth();
    float top = float(source.GetRect().y) / root.GetHeight();
    float bottom = float(source.GetRect().y + source.GetHeight()) / root.GetHeight();
    glUseProgram(program);
    glUniform4f(sourceArea, left, flipped ? bottom : top, right, flipped ? top : bottom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, sampler);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(area.x, area.y, area.width, area.height);
    glBindVertexArray(vertexArray);
    // Vertices 0 to 3 give corners (0,0), (1,0), (0,1) and (1,1), which fill the viewport as a
    // strip.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    return true;
}

} // namespace gfx::RasterCopy
