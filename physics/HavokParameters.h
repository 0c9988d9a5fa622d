#pragma once

#include "engine/Object.h"

// The physics settings the editor can change, entered in the Cast as "Havok".
class HavokParameters : public Object
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "HavokParameters"; }

    // Simulated seconds per second of frame time, 0 to 100.
    float timeScale = 1.0f;
};

extern HavokParameters havokParameters;
