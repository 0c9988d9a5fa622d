/*
 * Sets up one game controller in a fixed order: data format, cooperative level, capabilities, axis
 * ranges, then acquisition. A step that reports failure is logged and ends Init with false before
 * the device is acquired.
 */
#include "engine/JoystickInput.h"

#include "engine/Debug.h"
#include "platform/app/Application.h"

namespace
{

constexpr int AXIS_MINIMUM = -1000;
constexpr int AXIS_MAXIMUM = 1000;

HWND MainWindow()
{
    // Without an Application the window handed to SetCooperativeLevel is null.
    Application* application = Application::Instance();
    return application ? application->GetMainWindow() : nullptr;
}

} // namespace

JoystickInput::~JoystickInput()
{
    delete device;
}

bool JoystickInput::Init(JoystickDevice* newDevice)
{
    // Stored before the first check, so the destructor deletes the device even after a failed
    // Init.
    device = newDevice;
    if (!device->SetDataFormat()) {
        DebugError("joystick->SetDataFormat failed\n");
        return false;
    }
    if (!device->SetCooperativeLevel(MainWindow(), JOYSTICK_EXCLUSIVE | JOYSTICK_BACKGROUND)) {
        DebugError("joystick->SetCooperativeLevel failed\n");
        return false;
    }
    if (!device->GetCapabilities(capabilities)) {
        DebugError("joystick->GetCapabilities failed\n");
        return false;
    }
    // A range that cannot be set ends the walk over the objects, which is not reported as a failure.
    bool listed = device->EnumObjects([this](const JoystickObject& object) {
        // Objects that are not axes answer true at once, which keeps the walk going.
        return !object.isAxis || device->SetAxisRange(object.id, AXIS_MINIMUM, AXIS_MAXIMUM);
    });
    if (!listed) {
        DebugError("joystick->EnumObjects failed\n");
        return false;
    }
    device->Acquire();
    return true;
}
