/*
 * Keeps what bodies and phantoms share: the native record, which it owns from construction and
 * deletes last, a property list and the filter value. The phantom flag, set once by the derived
 * class, decides which downcast is valid. Properties are found by a linear search from the front,
 * which suits short lists.
 */
#include "platform/phys/Collidable.h"

#include "platform/phys/Body.h"
#include "platform/phys/Native.h"
#include "platform/phys/Phantom.h"
#include "platform/phys/World.h"

namespace phys
{

Collidable::Collidable(bool isPhantom, Native* native) : phantom(isPhantom), native(native) {}

Collidable::~Collidable()
{
    delete native;
}

Body* Collidable::GetBody()
{
    return phantom ? nullptr : static_cast<Body*>(this);
}

Phantom* Collidable::GetPhantom()
{
    return phantom ? static_cast<Phantom*>(this) : nullptr;
}

void Collidable::SetProperty(int32_t key, intptr_t value)
{
    for (auto& property : properties) {
        if (property.first == key) {
            property.second = value;
            return;
        }
    }
    properties.emplace_back(key, value);
}

bool Collidable::HasProperty(int32_t key) const
{
    for (const auto& property : properties) {
        if (property.first == key)
            return true;
    }
    return false;
}

intptr_t Collidable::GetProperty(int32_t key) const
{
    for (const auto& property : properties) {
        if (property.first == key)
            return property.second;
    }
    // A stored 0 looks the same as an absent key; HasProperty tells them apart.
    return 0;
}

void Collidable::RemoveProperty(int32_t key)
{
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it->first == key) {
            properties.erase(it);
            return;
        }
    }
}

void Collidable::SetFilterInfo(uint32_t info)
{
    filterInfo = info;
    // The new value is stored first, so RefreshPairs can judge pairs by it.
    if (world)
        world->RefreshPairs(*this);
}

} // namespace phys
