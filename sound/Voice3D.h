#pragma once

#include "engine/Vector3.h"
#include "sound/Voice.h"

// A voice at a place in the world: it wants to play while the listener is within the effect's distance,
// and its volume falls linearly to silence at that distance.
class Voice3D : public Voice
{
public:
    void Update(float dt) override;
    virtual void SetPosition(const Vector3& newPosition) { position = newPosition; }
    const Vector3& GetPosition() const { return position; }

private:
    Vector3 position;
};
