#pragma once

#include "elements/GenericGameElement.h"

// A barbed-wire barrier, fixed in place.
class Barbwire : public GenericGameElement
{
public:
    Barbwire();

    const char* GetClassName() const override { return "Barbwire"; }
    // "Start Position", "Start Rotation" and "Start Hit Points" in a section "Barbwire".
    void Serialize(Serializer* serializer, const char* name) override;
};
