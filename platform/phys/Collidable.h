#pragma once

#include "platform/phys/Referenced.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace phys
{

class Body;
class Phantom;
class World;

// Something that takes part in collision queries: a rigid body or a phantom. It carries the integer property
// list and the group filter value.
class Collidable : public Referenced
{
public:
    struct Native;

    bool IsPhantom() const { return phantom; }
    Body* GetBody();       // null for a phantom
    Phantom* GetPhantom(); // null for a body
    World* GetWorld() const { return world; }

    // Ordered (key, value) list: setting a present key replaces its first entry's value, a new key is appended.
    // A value is pointer-sized so that it can hold an owner object.
    void SetProperty(int32_t key, intptr_t value);
    bool HasProperty(int32_t key) const;
    intptr_t GetProperty(int32_t key) const; // 0 when absent
    void RemoveProperty(int32_t key);

    uint32_t GetFilterInfo() const { return filterInfo; }
    // Takes effect at once: pairs the new value no longer allows are dropped.
    void SetFilterInfo(uint32_t info);

    Native& GetNative() const { return *native; }

protected:
    Collidable(bool isPhantom, Native* native);
    ~Collidable() override;

private:
    friend class World;

    bool phantom;
    Native* native;
    World* world = nullptr;
    uint32_t filterInfo = 0;
    std::vector<std::pair<int32_t, intptr_t>> properties;
};

} // namespace phys
