#pragma once

#include "engine/Vector3.h"
#include "platform/phys/Phantom.h"

// A box that collects the movable bodies overlapping it, for area effects: phantoms and fixed bodies are
// skipped. Its list is filled the moment it is added to the world (HavokEngine::GetWorld()->AddPhantom) and
// follows the bodies while it stays there. Created with one reference for its creator, who removes it from
// the world and releases that reference.
class AabbPhantomObject : public phys::AabbPhantom
{
public:
    AabbPhantomObject(const Vector3& min, const Vector3& max);

protected:
    void AddOverlapping(phys::Collidable* collidable) override;
};
