/*
 * Turns the state of a draw into a GL program that holds only the code the draw needs. FeaturesOf
 * reads the batch, the raster and the render states into feature bits, KeyOf packs the compiled-in
 * numbers above those bits, and Select looks the key up in a map of programs, linking on a miss.
 * Linking writes the key out as #define lines ahead of two shared shader bodies, then collects the
 * uniform locations. Programs stay in the map until Destroy; both linking and Destroy need the GL
 * context current.
 */
#include "platform/gfx/ShaderVariants.h"

#include "platform/gfx/DrawStates.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Shader.h"

#include <epoxy/gl.h>

#include <iterator>
#include <map>
#include <string>

namespace gfx::ShaderVariants
{
namespace
{

// In the order of the bits.
const char* FEATURE_NAMES[] = {"SCREEN_SPACE", "TEXTURED", "ALPHA_TEST",     "FOG", "SHADED", "ENVIRONMENT",
                               "FLAT",         "LIT",      "OPAQUE_VERTICES"};

// A variant's key: the feature bits, then the values compiled in, each in bits of its own.
struct Constant {
    // The macro that the shader bodies read the value from.
    const char* name;
    int feature; // the value counts only with the feature
    int shift;
    int mask;
};
// The nine feature bits fill bits 0 to 8, so the values start at bit 9: fog type in 9 and 10,
// alpha function in 11 to 14, light count in 15 to 18. Another feature needs bit 9, so the shifts
// would have to move up with it. KeyOf lists its values in this same order.
const Constant CONSTANTS[] = {
    {"FOG_TYPE", FOG, 9, 3}, {"ALPHA_FUNCTION", ALPHA_TEST, 11, 15}, {"LIGHT_COUNT", LIT, 15, 15}};

// LIT and ENVIRONMENT work only inside SHADED, which FeaturesOf sets along with them. The light
// arrays hold eight entries, so LIGHT_COUNT must not exceed that. With SHADED the vertex colour
// counts as light already received: the sum is capped at 1 before the material scales it.
// Environment mapping also moves positions with modelToWorldNormal, so that matrix must be the
// model's own rotation and scale, not an inverse transpose. A reflection r of (0, 0, 1) gives m =
// 4 and the map's centre, (0.5, 0.5); the floor of 1e-6 avoids a division by zero at (0, 0, -1).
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

// The order of the steps matters. OPAQUE_VERTICES resets alpha before the texture is multiplied
// in, so the texture's own alpha still counts, and the fog touches only rgb, after the alpha test.
// That test works in steps of 0 to 255: an alpha of 0.5 becomes 128, so alphaReference must be on
// that scale. FogFactor is the share of the surface colour that remains: linear fog from 100 to
// 300 leaves 0.75 at depth 150. The numbers compared with ALPHA_FUNCTION and FOG_TYPE are the
// render states' values as KeyOf packs them.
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

// Select hands out pointers into this map. Adding to a std::map does not move its other entries,
// so they hold until Destroy.
std::map<int, Program> programs;

// The body with the key's features and values defined.
std::string SourceOf(int key, const char* body)
{
    // GLSL wants the version ahead of everything but comments and blanks, so the defines come
    // after it and the bodies carry none.
    std::string source = "#version 330 core\n";
    // The bit's number is the index of its name: TEXTURED is 2, which is bit 1, the second name.
    for (int bit = 0; bit < int(std::size(FEATURE_NAMES)); ++bit) {
        if (key & (1 << bit)) {
            source += std::string("#define ") + FEATURE_NAMES[bit] + "\n";
        }
    }
    // Undoes the packing of KeyOf: with LIT set and 3 in bits 15 to 18, the line is "#define
    // LIGHT_COUNT 3".
    for (const Constant& constant : CONSTANTS) {
        if (key & constant.feature) {
            source += std::string("#define ") + constant.name + " " +
                      std::to_string((key >> constant.shift) & constant.mask) + "\n";
        }
    }
    return source + body;
}

// A failure comes back as a program with id 0, which Select tests for.
Program Link(int key)
{
    Program program;
    std::string what = "renderer: shader variant " + std::to_string(key);
    // Both stages get the defines of the same key, so the outputs of one match the inputs of the
    // other. The temporary strings live until the call returns.
    program.id =
        Shader::Link(SourceOf(key, VERTEX_SHADER).c_str(), SourceOf(key, FRAGMENT_SHADER).c_str(), what.c_str());
    if (!program.id) {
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
    // The bare name of an array gives the location of its first element.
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

} // namespace

int FeaturesOf(const Renderer::Batch& batch, const Raster* raster)
{
    int features = 0;
    // Fog is left out in screen space: the clip w is 1 there, so every fragment would seem to lie
    // at depth 1.
    if (batch.screenSpace) {
        features |= SCREEN_SPACE;
    } else if (GetRenderState(RenderState::FogEnable)) {
        features |= FOG;
    }
    if (DrawStates::IsTexture(raster)) {
        features |= TEXTURED;
    }
    // A comparison that always passes needs no test, which keeps the discard out of the variant.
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
        // Without lights the loop is left out, and with it the normal, unless the environment map
        // needs one.
        if (batch.shading->lights->count > 0) {
            features |= LIT;
        }
        if (DrawStates::EnvironmentMapOf(*batch.shading->material)) {
            features |= ENVIRONMENT;
        }
    }
    return features;
}

// Packs a value only when its feature is on, so changing the fog type while fog is off does not
// lead to another variant. For example TEXTURED, SHADED and LIT make 146, and three lights add 3
// << 15 = 98304, giving the key 98450.
int KeyOf(const Renderer::Batch& batch, int features)
{
    // Must stay in the order of CONSTANTS, as the loop pairs the two by index.
    int values[] = {int(GetRenderState(RenderState::FogType)), int(GetRenderState(RenderState::AlphaFunction)),
                    batch.shading ? batch.shading->lights->count : 0};
    int key = features;
    for (size_t i = 0; i < std::size(CONSTANTS); ++i) {
        if (features & CONSTANTS[i].feature) {
            // The mask keeps a value from spilling into the bits of the next one.
            key |= (values[i] & CONSTANTS[i].mask) << CONSTANTS[i].shift;
        }
    }
    return key;
}

// A failed program is stored too, so a key that cannot be built is compiled and logged once, not
// again on every draw.
Program* Select(int key)
{
    auto found = programs.find(key);
    if (found == programs.end()) {
        found = programs.emplace(key, Link(key)).first;
    }
    return found->second.id ? &found->second : nullptr;
}

void Destroy()
{
    // Entries that failed have id 0, which GL ignores. Pointers from Select are dead after the
    // clear, and the next Select links afresh.
    for (auto& [key, program] : programs) {
        glDeleteProgram(program.id);
    }
    programs.clear();
}

} // namespace gfx::ShaderVariants
