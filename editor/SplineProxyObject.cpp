#include "editor/SplineProxyObject.h"

#include "engine/Factories.h"

namespace
{

FactoryRegistrar<EditorProxyFactory, SplineProxyObject> registrar("SplineProxyObject");

} // namespace

bool SplineProxyObject::Accepts(Object*)
{
    return false;
}

bool SplineProxyObject::Attach(Object*)
{
    return false;
}

Vector3* SplineProxyObject::GetPosition()
{
    position = Vector3(0.0f, 0.0f, 0.0f);
    return &position;
}

Quaternion* SplineProxyObject::GetRotation()
{
    rotation = Quaternion();
    return &rotation;
}
