/*
 * Treats a group of render objects as one: position, rotation, drawing and updates are passed on
 * to each member in list order. Members are given the group's values outright, not offsets from
 * them, so they all end up at the same place.
 */
#include "render/RenderObjectsList.h"

#include "engine/Factories.h"
#include "engine/Serializer.h"

#include <algorithm>

namespace
{

FactoryRegistrar<RenderObjectFactory, RenderObjectsList> registrar("RenderObjectsList");

} // namespace

RenderObjectsList::RenderObjectsList()
{
    // Named with the class, because virtual calls in a constructor do not reach a derived override
    // anyway.
    RenderObjectsList::SetPosition(VECTOR3_ZERO);
    RenderObjectsList::SetRotation(QUATERNION_IDENTITY);
}

void RenderObjectsList::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("RenderObjectsList", name);
    serializer->EndSection();
}

void RenderObjectsList::SetPosition(const Vector3& newPosition)
{
    position = newPosition;
    for (RenderObject* object : objects) {
        object->SetPosition(newPosition);
    }
}

void RenderObjectsList::SetRotation(const Quaternion& newRotation)
{
    rotation = newRotation;
    for (RenderObject* object : objects) {
        object->SetRotation(newRotation);
    }
}

void RenderObjectsList::Render()
{
    for (RenderObject* object : objects) {
        object->Render();
    }
}

void RenderObjectsList::Update(float dt)
{
    for (RenderObject* object : objects) {
        object->Update(dt);
    }
}

bool RenderObjectsList::Add(Object* object)
{
    RenderObject* renderObject = dynamic_cast<RenderObject*>(object);
    if (!renderObject) {
        return false;
    }
    // The object keeps its own position and rotation until the next SetPosition or SetRotation,
    // and adding it twice draws it twice.
    objects.push_back(renderObject);
    return true;
}

bool RenderObjectsList::Remove(Object* object)
{
    auto found = std::find(objects.begin(), objects.end(), dynamic_cast<RenderObject*>(object));
    if (!object || found == objects.end()) {
        return false;
    }
    // Takes out the first match only; a second entry of the same object stays.
    objects.erase(found);
    return true;
}

void RenderObjectsList::RemoveAll()
{
    // Forgets the pointers without deleting the objects.
    objects.clear();
}

RenderObject* RenderObjectsList::Get(int index)
{
    return index >= 0 && index < Count() ? objects[index] : nullptr;
}
