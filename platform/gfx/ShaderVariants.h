#pragma once

#include <vector>

namespace gfx
{
class Raster;
namespace Renderer
{
struct Batch;
}
} // namespace gfx

// Inside the kit: the shader program that applies the render states to every draw, in variants.
// One program text; each draw picks the variant compiled with only the features it uses, since
// software rasterisers pay for every instruction per vertex and every interpolated output per fragment.
// The fog type, the alpha comparison and the light count are compiled in as well: a software rasteriser
// runs every side of a branch on a uniform, and a loop of a known length unrolls.
namespace gfx::ShaderVariants
{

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

// Uniforms a variant lacks have location -1, which the uniform calls ignore.
struct Uniforms {
    int targetSize, modelToClip, image, alphaReference, fogStart, fogEnd, fogDensity, fogColour, modelToWorldNormal,
        ambientLight, lightDirections, lightColours, materialColour, surfaceAmbient, surfaceDiffuse, uvRowU, uvRowV,
        modelTranslation, cameraPosition, worldToEnvironment, environmentImage, environmentCoefficient;
};

struct Program {
    unsigned id = 0;
    Uniforms uniforms;
    // The values last given to its uniforms, by location: a program keeps them from draw to draw, and
    // every upload costs the device a new copy of the program's constants.
    std::vector<std::vector<float>> values;
};

// The features a batch draws with, under the render states in use.
int FeaturesOf(const Renderer::Batch& batch, const Raster* raster);
// The features and the values compiled in with them.
int KeyOf(const Renderer::Batch& batch, int features);
// The variant of the key, linked on first use; null when it cannot be built.
Program* Select(int key);
void Destroy();

} // namespace gfx::ShaderVariants
