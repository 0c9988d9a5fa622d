/*
 * Keeps a material's texture references balanced, with Hold swapping them for the setters and the
 * destructor, and selects its one active effect.
 */
#include "platform/gfx/Material.h"

#include "platform/gfx/Texture.h"

namespace gfx
{

namespace
{

void Hold(Texture*& slot, Texture* texture)
{
    // Taking the new reference first keeps a texture alive when it is set again over itself.
    if (texture) {
        texture->AddRef();
    }
    if (slot) {
        slot->Release();
    }
    slot = texture;
}

} // namespace

Material::~Material()
{
    Hold(texture, nullptr);
    Hold(environmentMap, nullptr);
}

void Material::SetTexture(Texture* newTexture)
{
    Hold(texture, newTexture);
}

void Material::SetEnvironmentMap(Texture* map, float coefficient)
{
    effect = MaterialEffect::EnvironmentMap;
    Hold(environmentMap, map);
    environmentCoefficient = coefficient;
}

void Material::SetUvTransform(const Matrix* matrix)
{
    effect = matrix ? MaterialEffect::UvTransform : MaterialEffect::None;
    uvTransform = matrix;
}

} // namespace gfx
