#pragma once

#include "elements/GenericGameElement.h"

// A road barrier: the one movable static prop, which bullets push.
class Barrier : public GenericGameElement
{
public:
    Barrier();

    const char* GetClassName() const override { return "Barrier"; }
    // "Start Position", "Start Rotation" and "Start Hit Points" in a section "Barrier".
    void Serialize(Serializer* serializer, const char* name) override;
};
