#pragma once

#include "elements/TypedProp.h"

// A wrecked tank standing as scenery; the class shares its models.
class TigerTank : public TypedProp
{
public:
    TigerTank();

    const char* GetClassName() const override { return "TigerTank"; }
    // The start pose, "Start Hit Points" and the "type" in a section "TigerTank".
    void Serialize(Serializer* serializer, const char* name) override;
};
