/*
 * Narrows the base phantom's collecting to movable bodies; phantoms are ruled out first, so
 * GetBody is asked only of the rest.
 */
#include "physics/AabbPhantomObject.h"

#include "physics/KitVector.h"
#include "platform/phys/Body.h"

AabbPhantomObject::AabbPhantomObject(const Vector3& min, const Vector3& max) : AabbPhantom(ToKit(min), ToKit(max)) {}

void AabbPhantomObject::AddOverlapping(phys::Collidable* collidable)
{
    if (!collidable->IsPhantom() && !collidable->GetBody()->IsFixed())
        AabbPhantom::AddOverlapping(collidable);
}
