#include "platform/gfx/Material.h"

#include "platform/gfx/Texture.h"

namespace gfx
{

Material::~Material()
{
    SetTexture(nullptr);
}

void Material::SetTexture(Texture* newTexture)
{
    if (newTexture) {
        newTexture->AddRef();
    }
    if (texture) {
        texture->Release();
    }
    texture = newTexture;
}

void Material::SetEnvironmentMap(Frame* frame, float coefficient)
{
    effect = MaterialEffect::EnvironmentMap;
    environmentFrame = frame;
    environmentCoefficient = coefficient;
}

void Material::SetUvTransform(const Matrix* matrix)
{
    effect = matrix ? MaterialEffect::UvTransform : MaterialEffect::None;
    uvTransform = matrix;
}

} // namespace gfx
