/*
 * Moves a camera frame after a target object and adds a free look by mouse. OnInput only changes
 * lookRotation; Apply blends the stored position and rotation towards the target, then writes both
 * rotations and the offset position to the frame. The started flag links the calls: Activate and
 * Deactivate clear it, and the first Apply with a target sets it.
 */
#include "render/DriverCameraControl.h"

#include "engine/Factories.h"
#include "engine/RenderObject.h"
#include "engine/Serializer.h"
#include "render/Frame.h"

namespace
{

FactoryRegistrar<CameraControlFactory, DriverCameraControl> registrar("DriverCameraControl");

float Smooth(float target, float current, float smoothing)
{
    // The smoothing is the share of the old value that is kept: at 0.5, going from 0 to 10 gives
    // 5, then 7.5.
    return (1.0f - smoothing) * target + smoothing * current;
}

} // namespace

void DriverCameraControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Driver Camera", name);
    serializer->Value("Position", &position);
    serializer->Value("Rotation Speed", &rotationSpeed);
    serializer->Value("Driver Offset", &driverOffset);
    serializer->Value("Position Smoothing", &positionSmoothing);
    serializer->Value("Orientation Smoothing", &orientationSmoothing);
    serializer->EndSection();
}

bool DriverCameraControl::Activate()
{
    started = false;
    return CameraControl::Activate();
}

bool DriverCameraControl::Deactivate()
{
    started = false;
    return CameraControl::Deactivate();
}

bool DriverCameraControl::OnInput(float dt)
{
    MouseState mouse = ReadMouse();
    if (mouse.left) {
        // Multiplying from the left turns about the fixed Y axis, while the tilt below uses the
        // view's own, already turned X axis.
        lookRotation = Quaternion(-float(mouse.dx) * rotationSpeed * dt, VECTOR3_Y) * lookRotation;
        Vector3 axis = lookRotation.Rotate(VECTOR3_X);
        lookRotation = Quaternion(float(mouse.dy) * rotationSpeed * dt, axis) * lookRotation;
    }
    return true;
}

void DriverCameraControl::Apply(Frame& frame)
{
    if (!target) {
        return;
    }
    const Quaternion& targetRotation = *target->GetRotation();
    const Vector3& targetPosition = *target->GetPosition();
    if (!started) {
        // Starting on the target makes the blending below change nothing this time, so there is no
        // glide from an old place.
        smoothedRotation = targetRotation;
        position = targetPosition;
    }
    Slerp(smoothedRotation, 1.0f - orientationSmoothing, smoothedRotation, targetRotation);
    position.Set(Smooth(targetPosition.x, position.x, positionSmoothing.x),
                 Smooth(targetPosition.y, position.y, positionSmoothing.y),
                 Smooth(targetPosition.z, position.z, positionSmoothing.z));
    // The offset follows the smoothed rotation alone, so looking around turns the camera on the
    // spot.
    Vector3 cameraPosition = position + smoothedRotation.Rotate(driverOffset);
    // This must come before the translation, because setting the rotation replaces the whole
    // transform.
    frame.SetRotation(smoothedRotation * lookRotation);
    frame.Translate(cameraPosition, gfx::Combine::Postcat);
    started = true;
}
