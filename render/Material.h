#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/String.h"

namespace gfx
{
class Material;
} // namespace gfx

// An editable copy of one kit material's colour, reflection coefficients and texture name. Reading its
// settings writes the colour and the coefficients back into the kit material, which it never owns.
class Material : public Object
{
public:
    explicit Material(gfx::Material* material);

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "Material"; }

    gfx::Material* GetRwMaterial() const { return material; }

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float ambientReflection = 1.0f;
    float diffuseReflection = 1.0f;
    float specularReflection = 1.0f;
    String textureName;

private:
    gfx::Material* material;
};
