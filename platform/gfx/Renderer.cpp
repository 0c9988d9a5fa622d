#include "platform/gfx/Renderer.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace gfx::Renderer
{
namespace
{

const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
uniform bool screenSpace;
uniform vec2 targetSize;
uniform mat4 modelToClip;
uniform vec4 modelToDepth;
out vec4 vertexColour;
out vec2 vertexUv;
out float viewDepth;
void main()
{
    if (screenSpace) {
        // Row 0 of every raster is the top, which is -1 in y.
        gl_Position = vec4(2.0 * position.x / targetSize.x - 1.0, 2.0 * position.y / targetSize.y - 1.0,
                           2.0 * position.z - 1.0, 1.0);
        viewDepth = 0.0;
    } else {
        gl_Position = modelToClip * vec4(position, 1.0);
        viewDepth = dot(modelToDepth, vec4(position, 1.0));
    }
    vertexColour = colour;
    vertexUv = uv;
}
)";

const char* FRAGMENT_SHADER = R"(#version 330 core
in vec4 vertexColour;
in vec2 vertexUv;
in float viewDepth;
uniform bool textured;
uniform sampler2D image;
uniform bool vertexAlpha;
uniform int alphaFunction;
uniform float alphaReference;
uniform int fogType;
uniform float fogStart;
uniform float fogEnd;
uniform float fogDensity;
uniform vec3 fogColour;
out vec4 fragment;

bool PassesAlphaTest(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
    switch (alphaFunction) {
    case 1: return false;
    case 2: return a < alphaReference;
    case 3: return a == alphaReference;
    case 4: return a <= alphaReference;
    case 5: return a > alphaReference;
    case 6: return a != alphaReference;
    case 7: return a >= alphaReference;
    default: return true;
    }
}

float FogFactor()
{
    if (fogType == 1) {
        return clamp((fogEnd - viewDepth) / max(fogEnd - fogStart, 1e-6), 0.0, 1.0);
    }
    float d = fogDensity * max(viewDepth, 0.0);
    return fogType == 2 ? exp(-d) : exp(-d * d);
}

void main()
{
    vec4 colour = vertexColour;
    if (!vertexAlpha) {
        colour.a = 1.0;
    }
    if (textured) {
        colour *= texture(image, vertexUv);
    }
    if (!PassesAlphaTest(colour.a)) {
        discard;
    }
    if (fogType != 0) {
        colour.rgb = mix(fogColour, colour.rgb, FogFactor());
    }
    fragment = colour;
}
)";

struct Uniforms {
    GLint screenSpace, targetSize, modelToClip, modelToDepth, textured, image, vertexAlpha, alphaFunction,
        alphaReference, fogType, fogStart, fogEnd, fogDensity, fogColour;
};

GLuint program = 0;
GLuint vertexArrays[2] = {};
GLuint vertexBuffer = 0;
GLuint indexBuffer = 0;
GLuint sampler = 0;
Uniforms uniforms;

GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError("renderer: shader does not compile: %s", log);
    }
    return shader;
}

bool Link()
{
    GLuint vertex = Compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        LogError("renderer: shader program does not link");
        return false;
    }
    auto at = [](const char* name) { return glGetUniformLocation(program, name); };
    uniforms = {at("screenSpace"), at("targetSize"),  at("modelToClip"),   at("modelToDepth"),   at("textured"),
                at("image"),       at("vertexAlpha"), at("alphaFunction"), at("alphaReference"), at("fogType"),
                at("fogStart"),    at("fogEnd"),      at("fogDensity"),    at("fogColour")};
    return true;
}

void DescribeVertices(GLuint vertexArray, GLsizei stride, size_t colourAt, size_t uvAt)
{
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The packed ARGB word lies in memory as blue, green, red, alpha.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(colourAt));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvAt));
}

GLenum BlendFactor(StateValue code)
{
    static const GLenum factors[] = {GL_ZERO,
                                     GL_ZERO,
                                     GL_ONE,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_DST_COLOR,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA_SATURATE};
    return factors[code];
}

GLint MinFilter(StateValue filter, bool mipmaps)
{
    static const GLint withMipmaps[] = {GL_NEAREST,
                                        GL_NEAREST,
                                        GL_LINEAR,
                                        GL_NEAREST_MIPMAP_NEAREST,
                                        GL_NEAREST_MIPMAP_LINEAR,
                                        GL_LINEAR_MIPMAP_NEAREST,
                                        GL_LINEAR_MIPMAP_LINEAR};
    if (mipmaps) {
        return withMipmaps[filter];
    }
    return filter == int(TextureFilter::Nearest) || filter == int(TextureFilter::MipNearest) ||
                   filter == int(TextureFilter::MipLinear)
               ? GL_NEAREST
               : GL_LINEAR;
}

GLint Wrap(StateValue address)
{
    static const GLint modes[] = {GL_REPEAT, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return modes[address];
}

void ApplyDepthAndCulling()
{
    // Without the z test every fragment passes, but z writes still follow their own state.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GetRenderState(RenderState::ZTest) ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(GetRenderState(RenderState::ZWrite) ? GL_TRUE : GL_FALSE);
    StateValue cull = GetRenderState(RenderState::CullMode);
    if (cull == int(CullMode::None)) {
        glDisable(GL_CULL_FACE);
    } else {
        // Rasters are drawn upside down in device terms, which turns clockwise on screen into
        // counter-clockwise for the device: front faces stay clockwise on screen.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(cull == int(CullMode::Back) ? GL_BACK : GL_FRONT);
    }
}

void ApplyTexture(const Raster* raster)
{
    bool textured = raster && raster->GetType() != RasterType::ZBuffer;
    glUniform1i(uniforms.textured, textured);
    if (!textured) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, raster->GetTexture());
    glBindSampler(0, sampler);
    StateValue filter = GetRenderState(RenderState::TextureFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilter(filter, raster->HasMipmaps()));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, MinFilter(filter, false));
    GLint wrap = Wrap(GetRenderState(RenderState::TextureAddress));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    glUniform1i(uniforms.image, 0);
}

void ApplyBlending(const Raster* raster)
{
    bool vertexAlpha = GetRenderState(RenderState::VertexAlpha) != 0;
    glUniform1i(uniforms.vertexAlpha, vertexAlpha);
    // Blending is on when the vertices carry alpha or the texture has transparent texels.
    if (vertexAlpha || (raster && raster->HasAlpha())) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(GetRenderState(RenderState::SourceBlend)),
                    BlendFactor(GetRenderState(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
    glUniform1i(uniforms.alphaFunction, int(GetRenderState(RenderState::AlphaFunction)));
    glUniform1f(uniforms.alphaReference, float(GetRenderState(RenderState::AlphaReference)));
}

void ApplyFog(const Camera& camera, bool screenSpace)
{
    bool fog = !screenSpace && GetRenderState(RenderState::FogEnable) != 0;
    glUniform1i(uniforms.fogType, fog ? int(GetRenderState(RenderState::FogType)) : 0);
    if (!fog) {
        return;
    }
    glUniform1f(uniforms.fogStart, camera.GetFogDistance());
    glUniform1f(uniforms.fogEnd, camera.GetDrawFarClip());
    glUniform1f(uniforms.fogDensity, FloatOf(GetRenderState(RenderState::FogDensity)));
    Rgba colour = UnpackArgb(uint32_t(GetRenderState(RenderState::FogColour)));
    glUniform3f(uniforms.fogColour, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
}

// Camera space to clip space: x along right goes to the left of the view, y along up to the top,
// which is row 0 of the raster and -1 on the device.
void ApplyProjection(const Camera& camera, const Matrix* model)
{
    Matrix toCamera = model ? *model * camera.GetWorldToCamera() : camera.GetWorldToCamera();
    float nearClip = camera.GetDrawNearClip();
    float farClip = camera.GetDrawFarClip();
    float a = (farClip + nearClip) / (farClip - nearClip);
    float b = -2.0f * farClip * nearClip / (farClip - nearClip);
    float sx = -1.0f / camera.GetViewWindowX();
    float sy = -1.0f / camera.GetViewWindowY();
    const Vector* columns[] = {&toCamera.right, &toCamera.up, &toCamera.at, &toCamera.pos};
    float clip[16];
    for (int i = 0; i < 4; ++i) {
        float w = i == 3 ? 1.0f : 0.0f;
        const Vector& c = *columns[i];
        clip[4 * i + 0] = sx * c.x;
        clip[4 * i + 1] = sy * c.y;
        clip[4 * i + 2] = a * c.z + b * w;
        clip[4 * i + 3] = c.z;
    }
    glUniformMatrix4fv(uniforms.modelToClip, 1, GL_FALSE, clip);
    glUniform4f(uniforms.modelToDepth, toCamera.right.z, toCamera.up.z, toCamera.at.z, toCamera.pos.z);
}

bool IndicesFit(const Batch& batch)
{
    for (int i = 0; i < batch.indexCount; ++i) {
        if (batch.indices[i] >= batch.vertexCount) {
            return false;
        }
    }
    return true;
}

void Count(const Batch& batch)
{
    Metrics& counters = Engine::Counters();
    int elements = batch.indices ? batch.indexCount : batch.vertexCount;
    counters.vertices += batch.vertexCount;
    if (batch.primitive == Primitive::TriangleList) {
        counters.triangles += elements / 3;
        counters.processedTriangles += elements / 3;
    }
}

} // namespace

bool Create()
{
    if (program) {
        return true;
    }
    if (!Link()) {
        Destroy();
        return false;
    }
    glGenVertexArrays(2, vertexArrays);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenSamplers(1, &sampler);
    DescribeVertices(vertexArrays[0], sizeof(Vertex2D), offsetof(Vertex2D, colour), offsetof(Vertex2D, u));
    DescribeVertices(vertexArrays[1], sizeof(Vertex3D), offsetof(Vertex3D, colour), offsetof(Vertex3D, u));
    glBindVertexArray(0);
    return true;
}

void Destroy()
{
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(2, vertexArrays);
    glDeleteProgram(program);
    program = vertexBuffer = indexBuffer = sampler = 0;
    vertexArrays[0] = vertexArrays[1] = 0;
}

bool Draw(const Batch& batch)
{
    Camera* camera = Camera::GetCurrent();
    if (!program || !camera || !camera->BindForDrawing()) {
        LogError("renderer: immediate draw outside a camera update");
        return false;
    }
    if (batch.vertexCount <= 0 || (batch.indices && !IndicesFit(batch))) {
        LogError("renderer: %d vertices with indices beyond them", batch.vertexCount);
        return false;
    }
    glUseProgram(program);
    const Raster* raster = RasterOf(GetRenderState(RenderState::TextureRaster));
    ApplyDepthAndCulling();
    ApplyTexture(raster);
    ApplyBlending(raster);
    ApplyFog(*camera, batch.screenSpace);
    glUniform1i(uniforms.screenSpace, batch.screenSpace);
    if (batch.screenSpace) {
        glUniform2f(uniforms.targetSize, float(camera->GetFrameBuffer()->GetWidth()),
                    float(camera->GetFrameBuffer()->GetHeight()));
    } else {
        ApplyProjection(*camera, batch.model);
    }
    glBindVertexArray(vertexArrays[batch.screenSpace ? 0 : 1]);
    size_t vertexSize = batch.screenSpace ? sizeof(Vertex2D) : sizeof(Vertex3D);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexSize * batch.vertexCount), batch.vertices, GL_STREAM_DRAW);
    GLenum mode = batch.primitive == Primitive::LineList ? GL_LINES : GL_TRIANGLES;
    if (batch.indices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(sizeof(uint16_t) * batch.indexCount), batch.indices,
                     GL_STREAM_DRAW);
        glDrawElements(mode, batch.indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(mode, 0, batch.vertexCount);
    }
    glBindVertexArray(0);
    Count(batch);
    return true;
}

} // namespace gfx::Renderer
