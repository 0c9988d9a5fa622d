#pragma once

#include "engine/RenderObject.h"
#include "render/Container.h"

#include <vector>

// An ordered list of render objects that draws, updates, places and turns them all. It does not own
// them; the same object may be in it twice.
class RenderObjectsList : public RenderObject, public Container
{
public:
    RenderObjectsList();

    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "RenderObjectsList"; }
    // Children take the list's position and rotation as their own.
    void SetPosition(const Vector3& newPosition) override;
    void SetRotation(const Quaternion& newRotation) override;
    void Render() override;
    void Update(float dt) override;

    // False for an object that is not a render object.
    bool Add(Object* object) override;
    // The same for an object known to be one, without the type check: the ordering table fills its buckets
    // with it every frame.
    void Append(RenderObject* object) { objects.push_back(object); }
    // Takes out the first entry of the object; false when it is not in the list.
    bool Remove(Object* object) override;
    void RemoveAll() override;
    int Count() override { return int(objects.size()); }
    RenderObject* Get(int index) override;

private:
    std::vector<RenderObject*> objects;
};
