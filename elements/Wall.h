#pragma once

#include "elements/GenericGameElement.h"

// A wall, fixed in place.
class Wall : public GenericGameElement
{
public:
    Wall();

    const char* GetClassName() const override { return "Wall"; }
    // "Start Position", "Start Rotation" and "Start Hit Points" in a section "Wall".
    void Serialize(Serializer* serializer, const char* name) override;
};
