/*
 * Empties a container from the front through its subclass's own Count, Get and Remove; each Remove
 * must lower the count for the loop to end.
 */
#include "render/Container.h"

#include "engine/RenderObject.h"

void Container::RemoveAll()
{
    while (Count() > 0) {
        Remove(Get(0));
    }
}
