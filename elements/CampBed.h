#pragma once

#include "elements/TypedProp.h"

// A camp bed in one of three makes.
class CampBed : public TypedProp
{
public:
    CampBed();

    const char* GetClassName() const override { return "CampBed"; }
    // The start pose, "Start Hit Points" and the "type" in a section "CampBed".
    void Serialize(Serializer* serializer, const char* name) override;
};
