/*
 * Copies a kit material's values into editable members and, after settings are read, writes them
 * back. The kit material must outlive this object, since only its pointer is kept.
 */
#include "render/Material.h"

#include "engine/Debug.h"
#include "engine/Serializer.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Texture.h"
#include "render/PackedColor.h"


Material::Material(gfx::Material* kitMaterial) : material(kitMaterial)
{
    // Without a kit material the members keep their defaults, and Serialize still lists them.
    if (!material) {
        DebugWarning("Material::Material: Material-Ptr is null!\n");
        return;
    }
    const gfx::Rgba& colour = material->colour;
    // Bytes become fractions: 51 turns into 0.2.
    color = Color(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    ambientReflection = material->surface.ambient;
    diffuseReflection = material->surface.diffuse;
    specularReflection = material->surface.specular;
    if (gfx::Texture* texture = material->GetTexture()) {
        textureName = texture->GetName();
    }
}

void Material::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Material", name);
    serializer->Value("Color", &color);
    serializer->Value("Ambient Reflection", &ambientReflection);
    serializer->Value("Diffuse Reflection", &diffuseReflection);
    serializer->Value("Specular Reflection", &specularReflection);
    serializer->Value("Texture Name", &textureName);
    serializer->EndSection();
    // Writing settings leaves the kit material untouched. The texture name is not applied on
    // reading either; only colour and coefficients are.
    if (!serializer->IsReading() || !material) {
        return;
    }
    material->colour = ToRgba(color);
    material->surface.ambient = ambientReflection;
    material->surface.specular = specularReflection;
    material->surface.diffuse = diffuseReflection;
}
