#pragma once

#include "elements/GenericGameElement.h"

// A tank obstacle of steel beams, fixed in place.
class AntiTankObstacle : public GenericGameElement
{
public:
    AntiTankObstacle();

    const char* GetClassName() const override { return "AntiTankObstacle"; }
    // "Start Position", "Start Rotation" and "Start Hit Points" in a section "AntiTankObstacle".
    void Serialize(Serializer* serializer, const char* name) override;
};
