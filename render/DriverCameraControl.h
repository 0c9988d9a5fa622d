#pragma once

#include "engine/Quaternion.h"
#include "render/CameraControl.h"

class RenderObject;

// Follows a render object from behind with smoothing, and turns the view while the left button is held.
// The smoothing works per Apply, so a higher frame rate catches up faster.
class DriverCameraControl : public CameraControl
{
public:
    void Serialize(Serializer* serializer, const char* name) override;
    const char* GetClassName() const override { return "DriverCameraControl"; }
    // Both restart the smoothing: the next Apply snaps to the target.
    bool Activate() override;
    bool Deactivate() override;
    bool OnInput(float dt) override;
    // Without a target the frame stays where it is.
    void Apply(Frame& frame) override;

    void SetTarget(RenderObject* object) { target = object; }
    RenderObject* GetTarget() const { return target; }

    Quaternion smoothedRotation;
    Quaternion lookRotation;
    float rotationSpeed = 1.0f;
    Vector3 driverOffset{0.0f, 5.0f, -15.0f};
    Vector3 positionSmoothing{0.5f, 0.5f, 0.5f};
    float orientationSmoothing = 0.8f;

private:
    bool started = false;
    RenderObject* target = nullptr;
};
