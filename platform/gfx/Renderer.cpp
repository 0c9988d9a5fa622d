#include "platform/gfx/Renderer.h"

#include "platform/gfx/Backdrop.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/DrawRecorder.h"
#include "platform/gfx/Engine.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/HeldDraws.h"
#include "platform/gfx/Log.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/World.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace gfx::Renderer
{
namespace
{

// One program text; each draw picks the variant compiled with only the features it uses, since
// software rasterisers pay for every instruction per vertex and every interpolated output per fragment.
// The fog type, the alpha comparison and the light count are compiled in as well: a software rasteriser
// runs every side of a branch on a uniform, and a loop of a known length unrolls.
enum Feature {
    SCREEN_SPACE = 1,
    TEXTURED = 2,
    ALPHA_TEST = 4,
    FOG = 8,
    SHADED = 16, // a material with its ambient light and texture-coordinate transform
    ENVIRONMENT = 32,
    FLAT = 64,
    LIT = 128,             // directional lights
    OPAQUE_VERTICES = 256, // vertex alpha off: the colours' alpha counts as opaque
};

// In the order of the bits.
const char* FEATURE_NAMES[] = {"SCREEN_SPACE", "TEXTURED", "ALPHA_TEST",     "FOG", "SHADED", "ENVIRONMENT",
                               "FLAT",         "LIT",      "OPAQUE_VERTICES"};

// A variant's key: the feature bits, then the values compiled in, each in bits of its own.
struct Constant {
    const char* name;
    int feature; // the value counts only with the feature
    int shift;
    int mask;
};
const Constant CONSTANTS[] = {
    {"FOG_TYPE", FOG, 9, 3}, {"ALPHA_FUNCTION", ALPHA_TEST, 11, 15}, {"LIGHT_COUNT", LIT, 15, 15}};

const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec3 normal;
uniform vec2 targetSize;
uniform mat4 modelToClip;
uniform mat3 modelToWorldNormal;
uniform vec3 ambientLight;
uniform vec3 lightDirections[8];
uniform vec3 lightColours[8];
uniform vec4 materialColour;
uniform float surfaceAmbient;
uniform float surfaceDiffuse;
uniform vec3 uvRowU;
uniform vec3 uvRowV;
uniform vec3 modelTranslation;
uniform vec3 cameraPosition;
uniform mat3 worldToEnvironment;
#ifdef FLAT
flat
#endif
out vec4 vertexColour;
#ifdef TEXTURED
out vec2 vertexUv;
#endif
#ifdef ENVIRONMENT
out vec2 environmentUv;
#endif
void main()
{
#ifdef SCREEN_SPACE
    // Row 0 of every raster is the top, which is -1 in y.
    gl_Position = vec4(2.0 * position.x / targetSize.x - 1.0, 2.0 * position.y / targetSize.y - 1.0,
                       2.0 * position.z - 1.0, 1.0);
#else
    gl_Position = modelToClip * vec4(position, 1.0);
#endif
#ifdef SHADED
    vec3 light = colour.rgb + ambientLight * surfaceAmbient;
#if defined(LIT) || defined(ENVIRONMENT)
    vec3 n = normalize(modelToWorldNormal * normal);
#endif
#ifdef LIT
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        light += lightColours[i] * surfaceDiffuse * max(dot(n, -lightDirections[i]), 0.0);
    }
#endif
    vertexColour = vec4(min(light, vec3(1.0)), colour.a) * materialColour;
#ifdef TEXTURED
    vertexUv = vec2(dot(uvRowU, vec3(uv, 1.0)), dot(uvRowV, vec3(uv, 1.0)));
#endif
#ifdef ENVIRONMENT
    // A sphere map looked up by the reflected view direction.
    vec3 worldPosition = modelToWorldNormal * position + modelTranslation;
    vec3 r = worldToEnvironment * reflect(normalize(worldPosition - cameraPosition), n);
    float m = max(2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0)), 1e-6);
    environmentUv = vec2(r.x / m + 0.5, 0.5 - r.y / m);
#endif
#else
    vertexColour = colour;
#ifdef TEXTURED
    vertexUv = uv;
#endif
#endif
}
)";

const char* FRAGMENT_SHADER = R"(
#ifdef FLAT
flat
#endif
in vec4 vertexColour;
#ifdef TEXTURED
in vec2 vertexUv;
#endif
#ifdef ENVIRONMENT
in vec2 environmentUv;
#endif
uniform sampler2D image;
uniform sampler2D environmentImage;
uniform float environmentCoefficient;
uniform float alphaReference;
uniform float fogStart;
uniform float fogEnd;
uniform float fogDensity;
uniform vec3 fogColour;
out vec4 fragment;

#ifdef ALPHA_TEST
bool PassesAlphaTest(float alpha)
{
    float a = floor(alpha * 255.0 + 0.5);
#if ALPHA_FUNCTION == 1
    return false;
#elif ALPHA_FUNCTION == 2
    return a < alphaReference;
#elif ALPHA_FUNCTION == 3
    return a == alphaReference;
#elif ALPHA_FUNCTION == 4
    return a <= alphaReference;
#elif ALPHA_FUNCTION == 5
    return a > alphaReference;
#elif ALPHA_FUNCTION == 6
    return a != alphaReference;
#elif ALPHA_FUNCTION == 7
    return a >= alphaReference;
#else
    return true;
#endif
}
#endif

#ifdef FOG
// The view depth is the clip w, which the fragment's coordinate holds inverted: the fog needs no input
// interpolated of its own, which a software rasteriser pays for in every triangle's set-up.
float FogFactor()
{
    float viewDepth = 1.0 / gl_FragCoord.w;
#if FOG_TYPE == 1
    return clamp((fogEnd - viewDepth) / max(fogEnd - fogStart, 1e-6), 0.0, 1.0);
#else
    float d = fogDensity * max(viewDepth, 0.0);
#if FOG_TYPE == 2
    return exp(-d);
#else
    return exp(-d * d);
#endif
#endif
}
#endif

void main()
{
    vec4 colour = vertexColour;
#ifdef OPAQUE_VERTICES
    colour.a = 1.0;
#endif
#ifdef TEXTURED
    colour *= texture(image, vertexUv);
#endif
#ifdef ENVIRONMENT
    colour.rgb = min(colour.rgb + environmentCoefficient * texture(environmentImage, environmentUv).rgb, 1.0);
#endif
#ifdef ALPHA_TEST
    if (!PassesAlphaTest(colour.a)) {
        discard;
    }
#endif
#ifdef FOG
    colour.rgb = mix(fogColour, colour.rgb, FogFactor());
#endif
    fragment = colour;
}
)";

// Uniforms a variant lacks have location -1, which the uniform calls ignore.
struct Uniforms {
    GLint targetSize, modelToClip, image, alphaReference, fogStart, fogEnd, fogDensity, fogColour, modelToWorldNormal,
        ambientLight, lightDirections, lightColours, materialColour, surfaceAmbient, surfaceDiffuse, uvRowU, uvRowV,
        modelTranslation, cameraPosition, worldToEnvironment, environmentImage, environmentCoefficient;
};

struct Program {
    GLuint id = 0;
    Uniforms uniforms;
    // The values last given to its uniforms, by location: a program keeps them from draw to draw, and
    // every upload costs the device a new copy of the program's constants.
    std::vector<std::vector<float>> values;
};

// The device copy of static vertices and of their index lists, one per part.
struct CachedVertices {
    GLuint vertexBuffer = 0;
    // The attributes pointed at the vertex buffer once: pointing them again at every draw costs the
    // device a new vertex layout.
    GLuint vertexArray = 0;
    int version = -1;
    std::vector<GLuint> indexBuffers;
    std::vector<int> indexVersions;
};

std::map<const void*, CachedVertices> cache;

void Delete(CachedVertices& entry)
{
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(GLsizei(entry.indexBuffers.size()), entry.indexBuffers.data());
}

// The depth's clear, 1, is kept for a backdrop, which is drawn at the far plane where the depth still holds it:
// whatever else is drawn lies nearer, even on the far plane itself.
constexpr double FARTHEST_DRAWN_DEPTH = 1.0 - 1.0 / (1 << 20);

bool created = false;
std::map<int, Program> programs;
GLuint vertexArray = 0;
GLuint vertexBuffer = 0;
GLuint indexBuffer = 0;
GLuint sampler = 0;
Uniforms uniforms;
Program* current = nullptr;
// The sampler's filters and wrap mode as last set: a change costs the device a new sampler state.
GLint samplerParameters[3] = {-1, -1, -1};

enum UniformKind { FLOAT, VECTOR2, VECTOR3, VECTOR4, MATRIX3, MATRIX4 };
const int UNIFORM_FLOATS[] = {1, 2, 3, 4, 9, 16};

// Whether the program in use holds other values for the uniform; remembers these ones.
bool Differs(GLint location, const float* values, size_t floats)
{
    if (location < 0) {
        return false;
    }
    if (current->values.size() <= size_t(location)) {
        current->values.resize(size_t(location) + 1);
    }
    std::vector<float>& last = current->values[size_t(location)];
    if (last.size() == floats && std::equal(last.begin(), last.end(), values)) {
        return false;
    }
    last.assign(values, values + floats);
    return true;
}

void SetValues(GLint location, UniformKind kind, const float* values, int count)
{
    if (!Differs(location, values, size_t(UNIFORM_FLOATS[kind] * count))) {
        return;
    }
    switch (kind) {
    case FLOAT:
        glUniform1fv(location, count, values);
        break;
    case VECTOR2:
        glUniform2fv(location, count, values);
        break;
    case VECTOR3:
        glUniform3fv(location, count, values);
        break;
    case VECTOR4:
        glUniform4fv(location, count, values);
        break;
    case MATRIX3:
        glUniformMatrix3fv(location, count, GL_FALSE, values);
        break;
    case MATRIX4:
        glUniformMatrix4fv(location, count, GL_FALSE, values);
        break;
    }
}

void SetFloat(GLint location, float value)
{
    SetValues(location, FLOAT, &value, 1);
}

void SetVector(GLint location, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    SetValues(location, VECTOR3, values, 1);
}

void SetInt(GLint location, int value)
{
    const float asFloat = float(value);
    if (Differs(location, &asFloat, 1)) {
        glUniform1i(location, value);
    }
}

GLuint Compile(GLenum kind, int key, const char* body)
{
    std::string source = "#version 330 core\n";
    for (int bit = 0; bit < int(std::size(FEATURE_NAMES)); ++bit) {
        if (key & (1 << bit)) {
            source += std::string("#define ") + FEATURE_NAMES[bit] + "\n";
        }
    }
    for (const Constant& constant : CONSTANTS) {
        if (key & constant.feature) {
            source += std::string("#define ") + constant.name + " " +
                      std::to_string((key >> constant.shift) & constant.mask) + "\n";
        }
    }
    source += body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        LogError("renderer: shader variant %d does not compile: %s", key, log);
    }
    return shader;
}

Program Link(int key)
{
    Program program;
    GLuint vertex = Compile(GL_VERTEX_SHADER, key, VERTEX_SHADER);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, key, FRAGMENT_SHADER);
    program.id = glCreateProgram();
    glAttachShader(program.id, vertex);
    glAttachShader(program.id, fragment);
    glLinkProgram(program.id);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        LogError("renderer: shader variant %d does not link", key);
        glDeleteProgram(program.id);
        program.id = 0;
        return program;
    }
    GLuint id = program.id;
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    Uniforms& u = program.uniforms;
    u.targetSize = at("targetSize");
    u.modelToClip = at("modelToClip");
    u.image = at("image");
    u.alphaReference = at("alphaReference");
    u.fogStart = at("fogStart");
    u.fogEnd = at("fogEnd");
    u.fogDensity = at("fogDensity");
    u.fogColour = at("fogColour");
    u.modelToWorldNormal = at("modelToWorldNormal");
    u.ambientLight = at("ambientLight");
    u.lightDirections = at("lightDirections");
    u.lightColours = at("lightColours");
    u.materialColour = at("materialColour");
    u.surfaceAmbient = at("surfaceAmbient");
    u.surfaceDiffuse = at("surfaceDiffuse");
    u.uvRowU = at("uvRowU");
    u.uvRowV = at("uvRowV");
    u.modelTranslation = at("modelTranslation");
    u.cameraPosition = at("cameraPosition");
    u.worldToEnvironment = at("worldToEnvironment");
    u.environmentImage = at("environmentImage");
    u.environmentCoefficient = at("environmentCoefficient");
    return program;
}

// The variant of the key, linked on first use; null when it cannot be built.
const Program* Select(int key)
{
    auto found = programs.find(key);
    if (found == programs.end()) {
        found = programs.emplace(key, Link(key)).first;
    }
    return found->second.id ? &found->second : nullptr;
}

// Points the attributes at the bound vertex buffer.
void PointAttributes(bool screenSpace)
{
    GLsizei stride = screenSpace ? sizeof(Vertex2D) : sizeof(Vertex3D);
    size_t colourAt = screenSpace ? offsetof(Vertex2D, colour) : offsetof(Vertex3D, colour);
    size_t uvAt = screenSpace ? offsetof(Vertex2D, u) : offsetof(Vertex3D, u);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The packed ARGB word lies in memory as blue, green, red, alpha.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(colourAt));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvAt));
    if (screenSpace) {
        glDisableVertexAttribArray(3);
        glVertexAttrib3f(3, 0.0f, 0.0f, 1.0f);
    } else {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex3D, normal)));
    }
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

bool IsTexture(const Raster* raster)
{
    return raster && raster->GetType() != RasterType::ZBuffer;
}

Texture* EnvironmentMapOf(const Material& material)
{
    return material.GetEffect() == MaterialEffect::EnvironmentMap ? material.GetEnvironmentMap() : nullptr;
}

void ApplyTexture(const Raster* raster)
{
    if (!IsTexture(raster)) {
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, raster->GetTexture());
    glBindSampler(0, sampler);
    StateValue filter = GetRenderState(RenderState::TextureFilter);
    const GLint wanted[3] = {MinFilter(filter, raster->HasMipmaps()), MinFilter(filter, false),
                             Wrap(GetRenderState(RenderState::TextureAddress))};
    if (!std::equal(wanted, wanted + 3, samplerParameters)) {
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, wanted[0]);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, wanted[1]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wanted[2]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wanted[2]);
        std::copy(wanted, wanted + 3, samplerParameters);
    }
    SetInt(uniforms.image, 0);
}

// Blending is on when the vertices carry alpha or the texture has transparent texels.
bool BlendsImmediate(const Raster* raster)
{
    return GetRenderState(RenderState::VertexAlpha) != 0 || (raster && raster->HasAlpha());
}

bool BlendsScene(const Shading& shading, const Raster* raster)
{
    return shading.translucentVertices || shading.material->colour.a < 255 || (raster && raster->HasAlpha());
}

// Whether the draw covers a backdrop where it lands, as it would have drawn over it: opaque scene geometry that
// tests and writes depth.
bool OpaqueWithDepth(const Batch& batch, const Raster* raster)
{
    return batch.shading && !batch.screenSpace && !BlendsScene(*batch.shading, raster) &&
           GetRenderState(RenderState::ZTest) && GetRenderState(RenderState::ZWrite);
}

// Whether the faces of a closed surface turned away from the camera would be hidden by its others: it is
// opaque, every fragment kept, and the depth test and writes on. A software device still sets up and
// sorts a face into screen tiles before the depth test turns it away.
bool HidesOwnBackFaces(const Batch& batch, const Raster* raster)
{
    return batch.shading && !BlendsScene(*batch.shading, raster) &&
           GetRenderState(RenderState::AlphaFunction) == int(Compare::Always) && GetRenderState(RenderState::ZTest) &&
           GetRenderState(RenderState::ZWrite);
}

void ApplyDepthAndCulling(const Batch& batch, const Camera& camera)
{
    // Without the z test every fragment passes, but z writes still follow their own state.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GetRenderState(RenderState::ZTest) ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(GetRenderState(RenderState::ZWrite) ? GL_TRUE : GL_FALSE);
    StateValue cull = GetRenderState(RenderState::CullMode);
    // Rasters are drawn upside down in device terms, which turns clockwise on screen into
    // counter-clockwise for the device: front faces stay clockwise on screen.
    glFrontFace(GL_CCW);
    if (cull != int(CullMode::None)) {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == int(CullMode::Back) ? GL_BACK : GL_FRONT);
        return;
    }
    // Corners counter-clockwise seen from outside run counter-clockwise on screen where a face turns towards
    // the camera, which makes it a back face for the device. The camera's own placement may mirror the view.
    int winding = batch.closedWinding * camera.GetWorldToCamera().Handedness();
    if (winding != 0) {
        glEnable(GL_CULL_FACE);
        glCullFace(winding > 0 ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void ApplyBlending(const Raster* raster)
{
    if (BlendsImmediate(raster)) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(GetRenderState(RenderState::SourceBlend)),
                    BlendFactor(GetRenderState(RenderState::DestBlend)));
    } else {
        glDisable(GL_BLEND);
    }
    SetFloat(uniforms.alphaReference, float(GetRenderState(RenderState::AlphaReference)));
}

void ApplyFog(const Camera& camera)
{
    SetFloat(uniforms.fogStart, camera.GetFogDistance());
    SetFloat(uniforms.fogEnd, camera.GetDrawFarClip());
    SetFloat(uniforms.fogDensity, FloatOf(GetRenderState(RenderState::FogDensity)));
    Rgba colour = UnpackArgb(uint32_t(GetRenderState(RenderState::FogColour)));
    SetVector(uniforms.fogColour, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
}

// Camera space to clip space: x along right goes to the left of the view, y along up to the top,
// which is row 0 of the raster and -1 on the device.
void ClipOf(const Camera& camera, const Matrix* model, float clip[16])
{
    Matrix toCamera = model ? *model * camera.GetWorldToCamera() : camera.GetWorldToCamera();
    float nearClip = camera.GetDrawNearClip();
    float farClip = camera.GetDrawFarClip();
    float a = (farClip + nearClip) / (farClip - nearClip);
    float b = -2.0f * farClip * nearClip / (farClip - nearClip);
    float sx = -1.0f / camera.GetViewWindowX();
    float sy = -1.0f / camera.GetViewWindowY();
    const Vector* columns[] = {&toCamera.right, &toCamera.up, &toCamera.at, &toCamera.pos};
    for (int i = 0; i < 4; ++i) {
        float w = i == 3 ? 1.0f : 0.0f;
        const Vector& c = *columns[i];
        clip[4 * i + 0] = sx * c.x;
        clip[4 * i + 1] = sy * c.y;
        clip[4 * i + 2] = a * c.z + b * w;
        clip[4 * i + 3] = c.z;
    }
}

void ApplyProjection(const Camera& camera, const Matrix* model, float clip[16])
{
    ClipOf(camera, model, clip);
    SetValues(uniforms.modelToClip, MATRIX4, clip, 1);
}

void UploadRotation(GLint location, const Matrix& m)
{
    const float rotation[9] = {m.right.x, m.right.y, m.right.z, m.up.x, m.up.y, m.up.z, m.at.x, m.at.y, m.at.z};
    SetValues(location, MATRIX3, rotation, 1);
}

void ApplyEnvironment(const Material& material, const Camera& camera, const Matrix& toWorld)
{
    Texture* map = EnvironmentMapOf(material);
    if (!map) {
        return;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, map->GetRaster()->GetTexture());
    glBindSampler(1, sampler);
    glActiveTexture(GL_TEXTURE0);
    SetInt(uniforms.environmentImage, 1);
    SetFloat(uniforms.environmentCoefficient, material.GetEnvironmentCoefficient());
    SetVector(uniforms.modelTranslation, toWorld.pos.x, toWorld.pos.y, toWorld.pos.z);
    Vector eye = camera.GetFrame() ? camera.GetFrame()->GetWorld().pos : Vector();
    SetVector(uniforms.cameraPosition, eye.x, eye.y, eye.z);
    const Frame* frame = material.GetEnvironmentFrame();
    UploadRotation(uniforms.worldToEnvironment, frame ? frame->GetWorld().Inverse() : Matrix());
}

void ApplyShading(const Shading* shading, const Camera& camera, const Matrix* model)
{
    if (!shading) {
        return;
    }
    const Material& material = *shading->material;
    Matrix toWorld = model ? *model : Matrix();
    UploadRotation(uniforms.modelToWorldNormal, toWorld);
    ApplyEnvironment(material, camera, toWorld);
    const LightSet& lights = *shading->lights;
    SetVector(uniforms.ambientLight, lights.ambient.red, lights.ambient.green, lights.ambient.blue);
    SetValues(uniforms.lightDirections, VECTOR3, &lights.directions[0].x, lights.count);
    SetValues(uniforms.lightColours, VECTOR3, &lights.colours[0].red, lights.count);
    Rgba c = material.colour;
    const float colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    SetValues(uniforms.materialColour, VECTOR4, colour, 1);
    SetFloat(uniforms.surfaceAmbient, material.surface.ambient);
    SetFloat(uniforms.surfaceDiffuse, material.surface.diffuse);
    // The caller's matrix is read at every draw: texture coordinates (u, v, 0) go through it.
    Matrix uv = material.GetUvTransform() ? *material.GetUvTransform() : Matrix();
    SetVector(uniforms.uvRowU, uv.right.x, uv.up.x, uv.pos.x);
    SetVector(uniforms.uvRowV, uv.right.y, uv.up.y, uv.pos.y);
}

const Raster* TextureOf(const Batch& batch)
{
    if (!batch.shading) {
        return RasterOf(GetRenderState(RenderState::TextureRaster));
    }
    Texture* texture = batch.shading->material->GetTexture();
    return texture ? texture->GetRaster() : nullptr;
}

void ApplySceneBlending(const Shading& shading, const Raster* raster)
{
    if (BlendsScene(shading, raster)) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void Upload(GLenum target, GLuint buffer, size_t bytes, const void* data, GLenum usage)
{
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), data, usage);
    ++Engine::Counters().vertexBufferSwitches;
}

// Binds the vertices and indices: uploaded for this draw, or kept on the device per cache key.
void BindBuffers(const Batch& batch)
{
    size_t vertexBytes = (batch.screenSpace ? sizeof(Vertex2D) : sizeof(Vertex3D)) * batch.vertexCount;
    size_t indexBytes = sizeof(uint16_t) * batch.indexCount;
    if (!batch.cacheKey) {
        glBindVertexArray(vertexArray);
        Upload(GL_ARRAY_BUFFER, vertexBuffer, vertexBytes, batch.vertices, GL_STREAM_DRAW);
        if (batch.indices) {
            Upload(GL_ELEMENT_ARRAY_BUFFER, indexBuffer, indexBytes, batch.indices, GL_STREAM_DRAW);
        }
        PointAttributes(batch.screenSpace);
        return;
    }
    CachedVertices& entry = cache[batch.cacheKey];
    if (!entry.vertexBuffer) {
        glGenBuffers(1, &entry.vertexBuffer);
    }
    if (entry.version != batch.cacheVersion) {
        Upload(GL_ARRAY_BUFFER, entry.vertexBuffer, vertexBytes, batch.vertices, GL_STATIC_DRAW);
        entry.version = batch.cacheVersion;
    }
    if (entry.vertexArray) {
        glBindVertexArray(entry.vertexArray);
    } else {
        glGenVertexArrays(1, &entry.vertexArray);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        PointAttributes(batch.screenSpace);
    }
    if (!batch.indices) {
        return;
    }
    size_t part = size_t(batch.cachePart);
    if (entry.indexBuffers.size() <= part) {
        size_t old = entry.indexBuffers.size();
        entry.indexBuffers.resize(part + 1);
        entry.indexVersions.resize(part + 1, -1);
        glGenBuffers(GLsizei(part + 1 - old), &entry.indexBuffers[old]);
    }
    if (entry.indexVersions[part] != batch.cacheVersion) {
        Upload(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[part], indexBytes, batch.indices, GL_STATIC_DRAW);
        entry.indexVersions[part] = batch.cacheVersion;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffers[part]);
}

int FeaturesOf(const Batch& batch, const Raster* raster)
{
    int features = 0;
    if (batch.screenSpace) {
        features |= SCREEN_SPACE;
    } else if (GetRenderState(RenderState::FogEnable)) {
        features |= FOG;
    }
    if (IsTexture(raster)) {
        features |= TEXTURED;
    }
    if (GetRenderState(RenderState::AlphaFunction) != int(Compare::Always)) {
        features |= ALPHA_TEST;
    }
    if (GetRenderState(RenderState::ShadeMode) == int(ShadeMode::Flat)) {
        features |= FLAT;
    }
    // Scene geometry always blends by its vertex alpha.
    if (!batch.shading && !GetRenderState(RenderState::VertexAlpha)) {
        features |= OPAQUE_VERTICES;
    }
    if (batch.shading) {
        features |= SHADED;
        if (batch.shading->lights->count > 0) {
            features |= LIT;
        }
        if (EnvironmentMapOf(*batch.shading->material)) {
            features |= ENVIRONMENT;
        }
    }
    return features;
}

// The features and the values compiled in with them.
int VariantKeyOf(const Batch& batch, int features)
{
    int values[] = {int(GetRenderState(RenderState::FogType)), int(GetRenderState(RenderState::AlphaFunction)),
                    batch.shading ? batch.shading->lights->count : 0};
    int key = features;
    for (size_t i = 0; i < std::size(CONSTANTS); ++i) {
        if (features & CONSTANTS[i].feature) {
            key |= (values[i] & CONSTANTS[i].mask) << CONSTANTS[i].shift;
        }
    }
    return key;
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

int ElementCount(const Batch& batch)
{
    if (batch.ranges) {
        int elements = 0;
        for (int i = 0; i < batch.rangeCount; ++i) {
            elements += batch.ranges[i].count;
        }
        return elements;
    }
    return batch.indices ? batch.indexCount : batch.vertexCount;
}

// The batch of one material run of a mesh; false for a run with nothing to draw.
bool RunBatch(const Mesh& mesh, size_t i, Shading& shading, Batch& batch)
{
    const MaterialRun& run = (*mesh.runs)[i];
    if (run.material < 0 || run.material >= int(mesh.materials->size()) || run.indices.empty()) {
        return false;
    }
    shading.material = (*mesh.materials)[run.material];
    shading.lights = mesh.lights;
    shading.translucentVertices = mesh.translucentVertices;
    batch.vertices = mesh.vertices->data();
    batch.vertexCount = int(mesh.vertices->size());
    batch.indices = run.indices.data();
    batch.indexCount = int(run.indices.size());
    batch.model = mesh.model;
    batch.shading = &shading;
    batch.cacheKey = mesh.cacheKey;
    batch.cacheVersion = mesh.cacheVersion;
    batch.cachePart = int(i);
    if (mesh.runRanges) {
        const std::vector<IndexRange>& ranges = (*mesh.runRanges)[i];
        batch.ranges = ranges.data();
        batch.rangeCount = int(ranges.size());
    }
    return true;
}

// The parts of the bound index buffer in one call.
void DrawRanges(GLenum mode, const Batch& batch)
{
    static std::vector<GLsizei> counts;
    static std::vector<const void*> offsets;
    static std::vector<GLint> baseVertices;
    counts.clear();
    offsets.clear();
    baseVertices.clear();
    for (int i = 0; i < batch.rangeCount; ++i) {
        counts.push_back(batch.ranges[i].count);
        offsets.push_back(reinterpret_cast<const void*>(sizeof(uint16_t) * size_t(batch.ranges[i].first)));
        baseVertices.push_back(batch.ranges[i].baseVertex);
    }
    glMultiDrawElementsBaseVertex(mode, counts.data(), GL_UNSIGNED_SHORT, offsets.data(), GLsizei(counts.size()),
                                  baseVertices.data());
}

// Kept indices were checked when they went to the device.
bool IndicesOnDevice(const Batch& batch)
{
    if (!batch.cacheKey) {
        return false;
    }
    auto found = cache.find(batch.cacheKey);
    if (found == cache.end() || found->second.version != batch.cacheVersion) {
        return false;
    }
    const CachedVertices& entry = found->second;
    size_t part = size_t(batch.cachePart);
    return part < entry.indexVersions.size() && entry.indexVersions[part] == batch.cacheVersion;
}

// The draw call as the kit made it, for a recorder.
void Record(const Batch& batch, const Raster* raster, const float* clip)
{
    DrawRecorder::Draw draw;
    draw.batch = &batch;
    draw.modelToClip = batch.screenSpace ? nullptr : clip;
    draw.texture = IsTexture(raster) ? raster->GetTexture() : 0;
    draw.blended = batch.shading ? BlendsScene(*batch.shading, raster) : BlendsImmediate(raster);
    draw.depthTest = GetRenderState(RenderState::ZTest) != 0;
    draw.depthWrite = GetRenderState(RenderState::ZWrite) != 0;
    draw.cullMode = GetRenderState(RenderState::CullMode);
    DrawRecorder::Record(draw);
}

bool DrawBatch(const Batch& batch)
{
    Camera* camera = Camera::GetCurrent();
    if (!created || !camera || !camera->BindForDrawing()) {
        LogError("renderer: immediate draw outside a camera update");
        return false;
    }
    if (batch.vertexCount <= 0 || (batch.indices && !IndicesOnDevice(batch) && !IndicesFit(batch))) {
        LogError("renderer: %d vertices with indices beyond them", batch.vertexCount);
        return false;
    }
    const Raster* raster = TextureOf(batch);
    Backdrop::Drawing(OpaqueWithDepth(batch, raster));
    int features = FeaturesOf(batch, raster);
    const Program* program = Select(VariantKeyOf(batch, features));
    if (!program) {
        return false;
    }
    glUseProgram(program->id);
    current = const_cast<Program*>(program);
    uniforms = program->uniforms;
    // Depth written without the test may lie behind the surfaces the camera's occlusion buffer holds.
    if (!GetRenderState(RenderState::ZTest) && GetRenderState(RenderState::ZWrite)) {
        camera->ForgetOccluders();
    }
    ApplyDepthAndCulling(batch, *camera);
    if (Backdrop::IsDrawing()) {
        glDepthFunc(GL_LEQUAL);
        glDepthRange(1.0, 1.0);
    }
    ApplyTexture(raster);
    ApplyBlending(raster);
    if (batch.shading) {
        ApplySceneBlending(*batch.shading, raster);
    }
    ApplyShading(batch.shading, *camera, batch.model);
    if (features & FOG) {
        ApplyFog(*camera);
    }
    float clip[16];
    if (batch.screenSpace) {
        const float size[2] = {float(camera->GetFrameBuffer()->GetWidth()),
                               float(camera->GetFrameBuffer()->GetHeight())};
        SetValues(uniforms.targetSize, VECTOR2, size, 1);
    } else {
        ApplyProjection(*camera, batch.model, clip);
    }
    BindBuffers(batch);
    GLenum mode = batch.primitive == Primitive::LineList ? GL_LINES : GL_TRIANGLES;
    if (batch.ranges) {
        DrawRanges(mode, batch);
    } else if (batch.indices) {
        glDrawElements(mode, batch.indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(mode, 0, batch.vertexCount);
    }
    glBindVertexArray(0);
    if (Backdrop::IsDrawing()) {
        glDepthRange(0.0, FARTHEST_DRAWN_DEPTH);
    }
    if (DrawRecorder::IsRecording()) {
        Record(batch, raster, clip);
    }
    if (!batch.counted) {
        Count(batch);
    }
    return true;
}

// A run's closed parts with the faces turned away from the camera left out, then its open parts whole, each one
// range of the run's closed-first indices, which the device keeps as a part of their own after the runs'.
bool DrawClosedAndOpenParts(const MaterialRun& run, size_t runCount, int placementWinding, Batch& batch)
{
    const IndexRange closed{0, run.closedCount};
    const IndexRange open{run.closedCount, int(run.closedFirst.size()) - run.closedCount};
    batch.indices = run.closedFirst.data();
    batch.indexCount = int(run.closedFirst.size());
    batch.cachePart += int(runCount);
    batch.ranges = &closed;
    batch.rangeCount = 1;
    batch.closedWinding = run.winding * placementWinding;
    bool drawn = DrawBatch(batch);
    if (open.count > 0) {
        batch.ranges = &open;
        batch.closedWinding = 0;
        drawn = DrawBatch(batch) && drawn;
    }
    return drawn;
}

} // namespace

LightSet CollectLights(const World* world, int flag)
{
    LightSet set;
    if (!world) {
        return set;
    }
    for (const Light* light : world->GetLights()) {
        if (!(light->GetFlags() & flag)) {
            continue;
        }
        const LightColour& colour = light->GetColour();
        if (light->GetType() == LightType::Ambient) {
            set.ambient = {set.ambient.red + colour.red, set.ambient.green + colour.green,
                           set.ambient.blue + colour.blue};
        } else if (set.count < MAX_LIGHTS) {
            set.directions[set.count] = light->GetDirection();
            set.colours[set.count] = colour;
            ++set.count;
        }
    }
    return set;
}

bool Create()
{
    if (created) {
        return true;
    }
    // The plainest variant is built at once, so that a device that cannot run the program fails here.
    created = true;
    if (!Select(0)) {
        Destroy();
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenSamplers(1, &sampler);
    std::fill(samplerParameters, samplerParameters + 3, -1);
    // Flat shading takes each triangle's first vertex, as the screen-space primitives expect.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glDepthRange(0.0, FARTHEST_DRAWN_DEPTH);
    return true;
}

void Destroy()
{
    HeldDraws::Drop();
    Backdrop::Drop();
    for (auto& [key, entry] : cache) {
        Delete(entry);
    }
    cache.clear();
    glDeleteSamplers(1, &sampler);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    for (auto& [features, program] : programs) {
        glDeleteProgram(program.id);
    }
    programs.clear();
    current = nullptr;
    created = false;
    vertexBuffer = indexBuffer = sampler = vertexArray = 0;
}

bool DrawMesh(const Mesh& mesh)
{
    HeldDraws::DrawAll();
    if (Backdrop::Hold(mesh)) {
        return true;
    }
    bool drawn = true;
    for (size_t i = 0; i < mesh.runs->size(); ++i) {
        Shading shading;
        Batch batch;
        if (!RunBatch(mesh, i, shading, batch) || (mesh.runRanges && (*mesh.runRanges)[i].empty())) {
            continue;
        }
        const MaterialRun& run = (*mesh.runs)[i];
        if (!batch.ranges && run.winding * mesh.placementWinding != 0 && !DrawRecorder::IsRecording() &&
            HidesOwnBackFaces(batch, TextureOf(batch))) {
            drawn = DrawClosedAndOpenParts(run, mesh.runs->size(), mesh.placementWinding, batch) && drawn;
        } else {
            drawn = DrawBatch(batch) && drawn;
        }
        ++Engine::Counters().materialChanges;
    }
    return drawn;
}

bool IsTranslucent(const Mesh& mesh)
{
    for (size_t i = 0; i < mesh.runs->size(); ++i) {
        if (IsTranslucent(mesh, i)) {
            return true;
        }
    }
    return false;
}

bool IsTranslucent(const Mesh& mesh, size_t run)
{
    Shading shading;
    Batch batch;
    return RunBatch(mesh, run, shading, batch) && BlendsScene(shading, TextureOf(batch));
}

void Forget(const void* cacheKey)
{
    auto found = cache.find(cacheKey);
    if (found == cache.end()) {
        return;
    }
    Delete(found->second);
    cache.erase(found);
}

bool Draw(const Batch& batch)
{
    HeldDraws::DrawAll();
    return DrawBatch(batch);
}

void Count(const Batch& batch)
{
    Metrics& counters = Engine::Counters();
    int elements = ElementCount(batch);
    counters.vertices += batch.vertexCount;
    if (batch.primitive == Primitive::TriangleList) {
        counters.triangles += elements / 3;
        counters.processedTriangles += elements / 3;
    }
}

void MakeHeldDraws()
{
    Backdrop::DrawAll();
    HeldDraws::DrawAll();
}

} // namespace gfx::Renderer
