#pragma once

#include "platform/phys/Referenced.h"

namespace phys
{

class Body;
class World;

// Code the world runs once per sub-step, inside the step, before gravity and contacts act: impulses it applies
// are part of that sub-step's motion. An action may work on one entity, on which it holds a reference; removing
// that entity from the world removes the action too.
class Action : public Referenced
{
public:
    Body* GetEntity() const { return entity; }
    World* GetWorld() const { return world; }

    virtual void Apply(float stepLength) = 0;

protected:
    explicit Action(Body* entity);
    ~Action() override;

private:
    friend class World;

    Body* entity;
    World* world = nullptr;
};

} // namespace phys
