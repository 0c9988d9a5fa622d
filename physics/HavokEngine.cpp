#include "physics/HavokEngine.h"

#include "engine/Cast.h"
#include "engine/Debug.h"
#include "engine/RenderObject.h"
#include "physics/HavokError.h"
#include "physics/HavokParameters.h"
#include "physics/RigidBody.h"
#include "platform/phys/Body.h"
#include "platform/phys/GroupFilter.h"
#include "platform/phys/World.h"

#include <cmath>

namespace
{

constexpr float MIN_STEP_TIME = 0.008333334f;  // 1/120 s
constexpr float STEPS_PER_SECOND = 59.999996f; // the float just below 60, so half-way cases round down

phys::WorldInfo MakeWorldInfo()
{
    phys::WorldInfo info;
    info.gravity = phys::Vector4{0.0f, -9.8f, 0.0f, 0.0f};
    info.extent = 25000.0f;
    info.solverTau = 0.3f;
    info.solverDamping = 0.9f;
    // The solver keeps the library's iteration count: two iterations let stacked bodies sink into each other.
    return info;
}

} // namespace

HavokEngine::~HavokEngine()
{
    Exit();
}

bool HavokEngine::Init()
{
    // A second Init without an Exit must not leak the world it replaces.
    Exit();
    Cast::Instance()->Add(&havokParameters, "Havok", false);
    Debug::Instance()->Print("HavokEngine::Init: hkBaseSystem::init ok\n");

    HavokError* handler = new HavokError;
    phys::SetErrorHandler(handler);
    handler->RemoveReference();

    world = new phys::World(MakeWorldInfo());
    groupFilter = new phys::GroupFilter;
    groupFilter->DisableCollisionsBetween(4, 4);
    groupFilter->DisableCollisionsBetween(4, 0);
    groupFilter->DisableCollisionsBetween(6, 6);
    world->SetGroupFilter(groupFilter);

    simulatedTime = 0.0f;
    carry = 0.0f;
    skipping = false;
    initialised = true;
    return true;
}

void HavokEngine::Step(float dt)
{
    if (!world)
        return;
    float time = carry + dt * havokParameters.timeScale;
    if (!std::isfinite(time)) {
        DebugWarning("HavokEngine::Step: frame time %f is not a number, dropped\n", dt);
        carry = 0.0f;
        return;
    }
    if (time < MIN_STEP_TIME) {
        carry = time;
        if (!skipping)
            DebugPrint("skipping havok simulation, carry: %f\n", time);
        skipping = true;
        return;
    }
    // Frames too short to step by themselves keep the run going when their carry steps, as at high frame
    // rates every other frame does.
    if (dt * havokParameters.timeScale >= MIN_STEP_TIME)
        skipping = false;
    int count = int(time * STEPS_PER_SECOND + 0.5f);
    float stepLength = time / float(count);
    for (int i = 0; i < count; ++i) {
        world->Step(stepLength);
        simulatedTime += stepLength;
    }
    carry = 0.0f;
}

bool HavokEngine::Exit()
{
    if (!initialised)
        return true;
    groupFilter->RemoveReference();
    world->RemoveReference();
    groupFilter = nullptr;
    world = nullptr;
    initialised = false;
    return true;
}

void HavokEngine::AddRigidBody(RigidBody* body)
{
    if (world && body && !body->GetEntity()->GetWorld())
        world->AddBody(body->GetEntity());
}

void HavokEngine::RemoveRigidBody(RigidBody* body)
{
    if (world && body && body->GetEntity()->GetWorld() == world)
        world->RemoveBody(body->GetEntity());
}

void CopyBodyTransformToObject(RigidBody* body, RenderObject* object)
{
    object->SetPosition(body->GetPosition());
    object->SetRotation(body->GetRotation());
}
