#pragma once

#include "render/CameraControl.h"

// Flies freely under the mouse: with the right button held a vertical move flies along the view, with
// the left button held the mouse turns the view.
class FreeCameraControl : public CameraControl
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "FreeCameraControl"; }
    bool OnInput(float dt) override;
    void Apply(Frame& frame) override;

    float angleX = 0.0f;
    float angleY = 0.0f;
    float moveSpeed = 100.0f;
    float rotationSpeed = 0.5f;
};
