#pragma once

#include "platform/joy/Joystick.h"

// One opened game controller, its axes ranged to -1000..1000. Nothing reads its state.
class JoystickInput
{
public:
    JoystickInput() = default;
    // Unacquires and releases the device.
    virtual ~JoystickInput();
    JoystickInput(const JoystickInput&) = delete;
    JoystickInput& operator=(const JoystickInput&) = delete;

    // Takes the device and sets it up, stopping at the first step that fails (with an error line). The
    // device is kept either way.
    bool Init(JoystickDevice* device);

    JoystickDevice* GetDevice() const { return device; }
    const JoystickCapabilities& GetCapabilities() const { return capabilities; }

private:
    JoystickDevice* device = nullptr;
    JoystickCapabilities capabilities;
};
