#pragma once

// Test seam for the joysticks: virtual controllers and failures on demand.

enum class JoystickFault {
    CreateSystem,
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    GetCapabilities,
    EnumObjects,
    SetAxisRange,
};

// The next `times` calls of that operation fail.
void InjectJoystickFault(JoystickFault fault, int times);
void ClearJoystickFaults();
// Attaches a virtual controller; its device index, or -1.
int AttachVirtualJoystick(int axes, int buttons);
void DetachVirtualJoysticks();
