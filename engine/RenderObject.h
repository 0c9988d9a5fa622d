#pragma once

#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

// An Object with a position and a rotation that is drawn and updated every frame. Subclasses whose pose lives
// elsewhere (a physics body, a kit frame) override the position and rotation accessors.
class RenderObject : public Object
{
public:
    // Other code refers to these by their position: keep the order.
    virtual int GetClassId() { return 0; }
    virtual void SetPosition(const Vector3& newPosition) { position = newPosition; }
    virtual Vector3* GetPosition() { return &position; }
    virtual void SetRotation(const Quaternion& newRotation) { rotation = newRotation; }
    virtual Quaternion* GetRotation() { return &rotation; }
    virtual void SetFloatValue(float value) { floatValue = value; }
    virtual float GetFloatValue() { return floatValue; }
    virtual bool IsValid() { return true; }
    virtual float GetCameraDistance();
    virtual void Render() = 0;
    virtual void Update(float dt) = 0;

protected:
    float floatValue = 0.0f;
    Vector3 position;
    Quaternion rotation;
};
