/*
 * Connects a control to the input controller between Activate and Deactivate, and turns the
 * controller's named values into a mouse state for the derived controls.
 */
#include "render/CameraControl.h"

#include "engine/Debug.h"
#include "engine/InputController.h"
#include "engine/MouseInput.h"
#include "engine/Quaternion.h"

bool CameraControl::Activate()
{
    InputController::Instance()->RegisterInputListener(this);
    return true;
}

bool CameraControl::Deactivate()
{
    InputController::Instance()->UnregisterInputListener(this);
    return true;
}

Quaternion CameraControl::GetOrientation()
{
    DebugMessageBox("NOT IMPLEMENTED");
    return Quaternion(0.0f, VECTOR3_X);
}

CameraControl::MouseState CameraControl::ReadMouse()
{
    InputController* input = InputController::Instance();
    // The buttons share one bit mask, so left and right can be held together; the casts drop any
    // fraction.
    int buttons = int(input->GetValue("mouse buttons"));
    return {int(input->GetValue("mouse delta x")), int(input->GetValue("mouse delta y")),
            (buttons & MouseInput::BUTTON_LEFT) != 0, (buttons & MouseInput::BUTTON_RIGHT) != 0};
}
