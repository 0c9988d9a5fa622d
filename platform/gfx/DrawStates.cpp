#include "platform/gfx/DrawStates.h"

#include "platform/gfx/Camera.h"
#include "platform/gfx/Frame.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Raster.h"
#include "platform/gfx/RenderState.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/ShaderVariants.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/UniformCache.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace gfx::DrawStates
{
namespace
{

using UniformCache::Locations;
using UniformCache::SetFloat;
using UniformCache::SetInt;
using UniformCache::SetValues;
using UniformCache::SetVector;

GLuint sampler = 0;
// The sampler's filters and wrap mode as last set: a change costs the device a new sampler state.
GLint samplerParameters[3] = {-1, -1, -1};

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

void UploadRotation(int location, const Matrix& m)
{
    const float rotation[9] = {m.right.x, m.right.y, m.right.z, m.up.x, m.up.y, m.up.z, m.at.x, m.at.y, m.at.z};
    SetValues(location, UniformCache::MATRIX3, rotation, 1);
}

void ApplyEnvironment(const Material& material, const Camera& camera, const Matrix& toWorld)
{
    Texture* map = EnvironmentMapOf(material);
    if (!map) {
        return;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, map->GetRaster()->GetTextureToDraw());
    glBindSampler(1, sampler);
    glActiveTexture(GL_TEXTURE0);
    SetInt(Locations().environmentImage, 1);
    SetFloat(Locations().environmentCoefficient, material.GetEnvironmentCoefficient());
    SetVector(Locations().modelTranslation, toWorld.pos.x, toWorld.pos.y, toWorld.pos.z);
    Vector eye = camera.GetFrame() ? camera.GetFrame()->GetWorld().pos : Vector();
    SetVector(Locations().cameraPosition, eye.x, eye.y, eye.z);
    const Frame* frame = material.GetEnvironmentFrame();
    UploadRotation(Locations().worldToEnvironment, frame ? frame->GetWorld().Inverse() : Matrix());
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

} // namespace

void Create()
{
    glGenSamplers(1, &sampler);
    std::fill(samplerParameters, samplerParameters + 3, -1);
}

void Destroy()
{
    glDeleteSamplers(1, &sampler);
    sampler = 0;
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
    glBindTexture(GL_TEXTURE_2D, raster->GetTextureToDraw());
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
    SetInt(Locations().image, 0);
}

// Blending is on when the vertices carry alpha or the texture has transparent texels.
bool BlendsImmediate(const Raster* raster)
{
    return GetRenderState(RenderState::VertexAlpha) != 0 || (raster && raster->HasAlpha());
}

bool BlendsScene(const Renderer::Shading& shading, const Raster* raster)
{
    return shading.translucentVertices || shading.material->colour.a < 255 || (raster && raster->HasAlpha());
}

// Whether the draw covers a backdrop where it lands, as it would have drawn over it: opaque scene geometry that
// tests and writes depth.
bool OpaqueWithDepth(const Renderer::Batch& batch, const Raster* raster)
{
    return batch.shading && !batch.screenSpace && !BlendsScene(*batch.shading, raster) &&
           GetRenderState(RenderState::ZTest) && GetRenderState(RenderState::ZWrite);
}

// Whether the faces of a closed surface turned away from the camera would be hidden by its others: it is
// opaque, every fragment kept, and the depth test and writes on. A software device still sets up and
// sorts a face into screen tiles before the depth test turns it away.
bool HidesOwnBackFaces(const Renderer::Batch& batch, const Raster* raster)
{
    return batch.shading && !BlendsScene(*batch.shading, raster) &&
           GetRenderState(RenderState::AlphaFunction) == int(Compare::Always) && GetRenderState(RenderState::ZTest) &&
           GetRenderState(RenderState::ZWrite);
}

void ApplyDepthAndCulling(const Renderer::Batch& batch, const Camera& camera)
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
    SetFloat(Locations().alphaReference, float(GetRenderState(RenderState::AlphaReference)));
}

void ApplyFog(const Camera& camera)
{
    SetFloat(Locations().fogStart, camera.GetFogDistance());
    SetFloat(Locations().fogEnd, camera.GetDrawFarClip());
    SetFloat(Locations().fogDensity, FloatOf(GetRenderState(RenderState::FogDensity)));
    Rgba colour = UnpackArgb(uint32_t(GetRenderState(RenderState::FogColour)));
    SetVector(Locations().fogColour, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
}

void ApplyProjection(const Camera& camera, const Matrix* model, float clip[16])
{
    ClipOf(camera, model, clip);
    SetValues(Locations().modelToClip, UniformCache::MATRIX4, clip, 1);
}

void ApplyShading(const Renderer::Shading* shading, const Camera& camera, const Matrix* model)
{
    if (!shading) {
        return;
    }
    const Material& material = *shading->material;
    Matrix toWorld = model ? *model : Matrix();
    UploadRotation(Locations().modelToWorldNormal, toWorld);
    ApplyEnvironment(material, camera, toWorld);
    const Renderer::LightSet& lights = *shading->lights;
    SetVector(Locations().ambientLight, lights.ambient.red, lights.ambient.green, lights.ambient.blue);
    SetValues(Locations().lightDirections, UniformCache::VECTOR3, &lights.directions[0].x, lights.count);
    SetValues(Locations().lightColours, UniformCache::VECTOR3, &lights.colours[0].red, lights.count);
    Rgba c = material.colour;
    const float colour[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    SetValues(Locations().materialColour, UniformCache::VECTOR4, colour, 1);
    SetFloat(Locations().surfaceAmbient, material.surface.ambient);
    SetFloat(Locations().surfaceDiffuse, material.surface.diffuse);
    // The caller's matrix is read at every draw: texture coordinates (u, v, 0) go through it.
    Matrix uv = material.GetUvTransform() ? *material.GetUvTransform() : Matrix();
    SetVector(Locations().uvRowU, uv.right.x, uv.up.x, uv.pos.x);
    SetVector(Locations().uvRowV, uv.right.y, uv.up.y, uv.pos.y);
}

const Raster* TextureOf(const Renderer::Batch& batch)
{
    if (!batch.shading) {
        return RasterOf(GetRenderState(RenderState::TextureRaster));
    }
    Texture* texture = batch.shading->material->GetTexture();
    return texture ? texture->GetRaster() : nullptr;
}

void ApplySceneBlending(const Renderer::Shading& shading, const Raster* raster)
{
    if (BlendsScene(shading, raster)) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

} // namespace gfx::DrawStates
