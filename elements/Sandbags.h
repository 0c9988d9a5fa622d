#pragma once

#include "elements/TypedProp.h"

// A sandbag barrier, small, medium (the default) or large.
class Sandbags : public TypedProp
{
public:
    Sandbags();

    const char* GetClassName() const override { return "Sandbags"; }
    // The start pose, "Start Hit Points" and the "type" in a section "Sandbags".
    void Serialize(Serializer* serializer, const char* name) override;
};
