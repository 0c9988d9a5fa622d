#pragma once

#include "elements/TypedProp.h"

// A fence of wood, a wooden gate or wire mesh.
class Fence : public TypedProp
{
public:
    Fence();

    const char* GetClassName() const override { return "Fence"; }
    // The start pose, "Start Hit Points" and the "type" in a section "Fence".
    void Serialize(Serializer* serializer, const char* name) override;
};
