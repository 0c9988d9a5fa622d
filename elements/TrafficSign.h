#pragma once

#include "elements/TypedProp.h"

// A road sign, a signpost or a mine warning; the class shares its models.
class TrafficSign : public TypedProp
{
public:
    TrafficSign();

    const char* GetClassName() const override { return "TrafficSign"; }
    // The start pose, "Start Hit Points" and the "type" in a section "TrafficSign".
    void Serialize(Serializer* serializer, const char* name) override;
};
