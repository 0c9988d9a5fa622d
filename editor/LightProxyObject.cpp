/*
 * Lets the editor move and turn a light, and draws a cylinder for a directional one. Attach picks
 * the light and makes the cylinder; the setters write to both, and Update copies the light's
 * place, turn and colour into the cylinder, so the light has the last word. The light is not owned
 * and has to outlive its use here.
 */
#include "editor/LightProxyObject.h"

#include "engine/Factories.h"
#include "render/Light.h"
#include "render/WireframeCylinder.h"

namespace
{

FactoryRegistrar<EditorProxyFactory, LightProxyObject> registrar("LightProxyObject");

} // namespace

LightProxyObject::LightProxyObject() = default;
// Defined here, where WireframeCylinder is a complete type, as the unique_ptr needs to delete it.
LightProxyObject::~LightProxyObject() = default;

bool LightProxyObject::Accepts(Object* object)
{
    return dynamic_cast<Light*>(object) && !dynamic_cast<AmbientLight*>(object);
}

bool LightProxyObject::Attach(Object* object)
{
    // current points into the cylinder, so both are cleared together, even when the new object is
    // no light.
    cylinder.reset();
    current = nullptr;
    light = dynamic_cast<Light*>(object);
    if (!light)
        return false;
    position = *light->GetPosition();
    rotation = *light->GetOrientation();
    if (dynamic_cast<DirectionalLight*>(light)) {
        cylinder = std::make_unique<WireframeCylinder>();
        current = cylinder.get();
    }
    // False for a light that is not directional, yet light stays set and moves still reach it.
    return current != nullptr;
}

void LightProxyObject::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    if (current)
        current->SetPosition(newPosition);
    if (light)
        light->SetPosition(newPosition);
}

Vector3* LightProxyObject::GetPosition()
{
    if (current)
        return current->GetPosition();
    return light ? light->GetPosition() : &position;
}

void LightProxyObject::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    if (current)
        current->SetRotation(newRotation);
    if (light)
        light->SetOrientation(newRotation);
}

Quaternion* LightProxyObject::GetRotation()
{
    if (current)
        return current->GetRotation();
    return light ? light->GetOrientation() : &rotation;
}

void LightProxyObject::Update(float)
{
    if (!cylinder || !light)
        return;
    cylinder->radius = CYLINDER_RADIUS;
    cylinder->length = CYLINDER_LENGTH;
    cylinder->SetPosition(*light->GetPosition());
    cylinder->SetRotation(*light->GetOrientation());
    cylinder->SetColor(*light->GetColor());
}

void LightProxyObject::Render()
{
    if (cylinder)
        cylinder->Render();
}
