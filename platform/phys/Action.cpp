#include "platform/phys/Action.h"

#include "platform/phys/Body.h"
#include "platform/phys/Native.h"

#include <BulletDynamics/Dynamics/btActionInterface.h>

namespace phys {

struct Action::Native : btActionInterface {
    explicit Native(Action& owner) : owner(owner) {}
    void updateAction(btCollisionWorld*, btScalar stepLength) override { owner.Apply(stepLength); }
    void debugDraw(btIDebugDraw*) override {}

    Action& owner;
};

btActionInterface* GetBulletAction(Action& action)
{
    return &action.GetNative();
}

Action::Action(Body* entity) : entity(entity), native(new Native(*this))
{
    if (entity)
        entity->AddReference();
}

Action::~Action()
{
    delete native;
    if (entity)
        entity->RemoveReference();
}

} // namespace phys
