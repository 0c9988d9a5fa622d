#pragma once

#include "engine/Object.h"
#include "engine/String.h"

// How one named effect sounds: which loaded sample, how loud, and up to what distance it is heard.
class SoundFxInfo : public Object
{
public:
    const char* GetClassName() const override { return "SoundFxInfo"; }
    void Serialize(Serializer* serializer, const char* name) override;

    String sampleName = "NOT SET"; // the manager's name of the sound; "NOT SET" means no sound
    float volume = 1.0f;           // linear, 1.0 full
    float maxDistance = 0.0f;      // where a positional voice falls silent; 0 means heard everywhere
};
