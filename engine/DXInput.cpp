/*
 * Fills the joystick list from an enumeration callback and empties it in Exit, wrappers before the
 * system that created their devices.
 */
#include "engine/DXInput.h"

#include "engine/Debug.h"
#include "engine/JoystickInput.h"
#include "platform/joy/Joystick.h"

bool DXInput::Init(const void*, HWND)
{
    system = JoystickSystem::Create();
    if (!system) {
        DebugError("DirectInput8Create failed\n");
        return false;
    }
    system->EnumDevices([this](const JoystickInstance& instance) {
        JoystickDevice* device = system->CreateDevice(instance);
        // True moves on to the next controller; false, below, ends the search after one success.
        if (!device)
            return true;
        auto* joystick = new JoystickInput;
        joystick->Init(device);
        joysticks.push_back(joystick);
        return false;
    });
    return true;
}

bool DXInput::Exit()
{
    for (JoystickInput* joystick : joysticks)
        delete joystick;
    joysticks.clear();
    delete system;
    // A second Exit then deletes nothing.
    system = nullptr;
    return true;
}
