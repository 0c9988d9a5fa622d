#pragma once

#include "elements/GenericGameElement.h"

// A barn, fixed in place.
class Barn : public GenericGameElement
{
public:
    Barn();

    const char* GetClassName() const override { return "Barn"; }
    // "Start Position", "Start Rotation" and "Start Hit Points" in a section "Barn".
    void Serialize(Serializer* serializer, const char* name) override;
};
