/*
 * Registers a proxy that remembers the attached spline and reports the origin and a default
 * rotation, setting both anew on each query so that writes through the returned pointers do not
 * last.
 */
#include "editor/SplineProxyObject.h"

#include "engine/Factories.h"
#include "render/Spline.h"

namespace
{

FactoryRegistrar<EditorProxyFactory, SplineProxyObject> registrar("SplineProxyObject");

} // namespace

bool SplineProxyObject::Accepts(Object* object)
{
    return dynamic_cast<Spline*>(object) != nullptr;
}

bool SplineProxyObject::Attach(Object* object)
{
    spline = dynamic_cast<Spline*>(object);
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
