/*
 * Counts an object's holders and deletes it with the last; a caller must not touch it after its
 * own release.
 */
#include "platform/phys/Referenced.h"

#include "platform/phys/ErrorHandler.h"

namespace phys
{

void Referenced::AddReference()
{
    ++referenceCount;
}

void Referenced::RemoveReference()
{
    if (referenceCount <= 0) {
        RaiseAssert("Referenced", "reference released twice", __FILE__, __LINE__);
        return;
    }
    if (--referenceCount == 0)
        delete this;
}

} // namespace phys
