#pragma once

#include "engine/Singleton.h"

class RenderObject;
class RigidBody;

namespace phys
{
class GroupFilter;
class World;
} // namespace phys

// Owns the physics world of a level and advances it in sub-steps of about 1/60 s from the frame time.
class HavokEngine : public Singleton<HavokEngine>
{
public:
    ~HavokEngine() override;

    // Builds a new world with gravity (0, -9.8, 0) and the group filter; always true.
    bool Init();
    // Frame time scaled by the time scale accumulates until it reaches 1/120 s; then the world runs
    // n = round(time * 60) sub-steps of equal length. A run of skipped steps is logged once, as it begins,
    // so that a paused game does not fill the log; the run ends with a frame long enough to step by itself.
    void Step(float dt);
    // Releases the world and everything still in it; always true.
    bool Exit();

    phys::World* GetWorld() const { return world; }
    phys::GroupFilter* GetGroupFilter() const { return groupFilter; }
    bool IsInitialised() const { return initialised; }
    float GetSimulatedTime() const { return simulatedTime; }
    float GetCarry() const { return carry; }

    // Adds the body unless it is in a world already.
    void AddRigidBody(RigidBody* body);
    // Removes the body when it is in this engine's world; the body itself stays alive.
    void RemoveRigidBody(RigidBody* body);

private:
    bool initialised = false;
    float simulatedTime = 0.0f;
    float carry = 0.0f;
    bool skipping = false;
    phys::World* world = nullptr;
    phys::GroupFilter* groupFilter = nullptr;
};

// Hands the body's pose to the object's SetPosition and SetRotation.
void CopyBodyTransformToObject(RigidBody* body, RenderObject* object);
