#pragma once

namespace gfx
{
class Camera;
class Material;
class Raster;
class Texture;
struct Matrix;
namespace Renderer
{
struct Batch;
struct Shading;
} // namespace Renderer
} // namespace gfx

// Inside the kit: what a draw's render states, material and camera make of the device's state and of the
// uniforms of the program in use.
namespace gfx::DrawStates
{

void Create();
void Destroy();

bool IsTexture(const Raster* raster);
// The draw's texture: the material's for scene geometry, the render state's otherwise.
const Raster* TextureOf(const Renderer::Batch& batch);
Texture* EnvironmentMapOf(const Material& material);
bool BlendsImmediate(const Raster* raster);
bool BlendsScene(const Renderer::Shading& shading, const Raster* raster);
bool OpaqueWithDepth(const Renderer::Batch& batch, const Raster* raster);
bool HidesOwnBackFaces(const Renderer::Batch& batch, const Raster* raster);

void ApplyTexture(const Raster* raster);
void ApplyDepthAndCulling(const Renderer::Batch& batch, const Camera& camera);
void ApplyBlending(const Raster* raster);
void ApplySceneBlending(const Renderer::Shading& shading, const Raster* raster);
void ApplyFog(const Camera& camera);
// Also leaves the model-to-clip matrix in clip, column-major.
void ApplyProjection(const Camera& camera, const Matrix* model, float clip[16]);
void ApplyShading(const Renderer::Shading* shading, const Camera& camera, const Matrix* model);

} // namespace gfx::DrawStates
