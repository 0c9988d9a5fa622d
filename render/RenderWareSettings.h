#pragma once

#include "engine/Object.h"

// The camera's clip planes and view window as level settings ("RenderWare" in the Cast). Reading them
// applies them to the primary camera, with the far clip of the current detail quality.
class RenderWareSettings : public Object
{
public:
    const char* GetClassName() const override { return "RenderWareSettings"; }
    void Serialize(Serializer* serializer, const char* name) override;

    float nearClip = 0.1f;
    float farClipLow = 500.0f;
    float farClipMedium = 500.0f;
    float farClipHigh = 500.0f;
    float viewX = 0.8f;
    float viewY = 0.8f;
};

extern RenderWareSettings renderWareSettings;
