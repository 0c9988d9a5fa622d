/*
 * Turns mouse movement into a camera position and two angles in OnInput, which Apply then composes
 * into a frame. Nothing else carries over between calls, so the frame can be rebuilt from these
 * values at any time.
 */
#include "render/FreeCameraControl.h"

#include "engine/Factories.h"
#include "engine/Serializer.h"
#include "render/Frame.h"

#include <cmath>

namespace
{

FactoryRegistrar<CameraControlFactory, FreeCameraControl> registrar("FreeCameraControl");

} // namespace

void FreeCameraControl::Serialize(Serializer* serializer, const char* name)
{
    serializer->BeginSection("Free Camera", name);
    serializer->Value("Position", &position);
    serializer->Value("Angle X", &angleX);
    serializer->Value("Angle Y", &angleY);
    serializer->Value("Move Speed", &moveSpeed);
    serializer->Value("Rotation Speed", &rotationSpeed);
    serializer->EndSection();
}

bool FreeCameraControl::OnInput(float dt)
{
    MouseState mouse = ReadMouse();
    if (mouse.right) {
        float distance = float(mouse.dy) * moveSpeed * dt;
        // This is the z axis after Apply's two rotations, X first and then Y. Changing the order
        // or a sign in only one of the two places would make flight leave the view direction.
        Vector3 view(std::cos(angleX) * std::sin(angleY), -std::sin(angleX), std::cos(angleX) * std::cos(angleY));
        position -= view * distance;
    } else if (mouse.left) {
        angleY -= float(mouse.dx) * rotationSpeed * dt;
        angleX += float(mouse.dy) * rotationSpeed * dt;
    }
    return true;
}

void FreeCameraControl::Apply(Frame& frame)
{
    frame.SetAxisRotation(VECTOR3_X, angleX);
    frame.Rotate(VECTOR3_Y, angleY, gfx::Combine::Postcat);
    frame.Translate(position, gfx::Combine::Postcat);
}
