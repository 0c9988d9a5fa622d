/*
 * Holds one reference on its entity for the action's whole life; null is allowed.
 */
#include "platform/phys/Action.h"

#include "platform/phys/Body.h"

namespace phys
{

Action::Action(Body* entity) : entity(entity)
{
    if (entity)
        entity->AddReference();
}

Action::~Action()
{
    if (entity)
        entity->RemoveReference();
}

} // namespace phys
