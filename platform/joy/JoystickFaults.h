#pragma once

// Internal to platform/joy: the fault seam's side that the operations consult.

#include "platform/joy/JoystickSeam.h"

// True when the operation is to fail this time (and uses up one injected failure).
bool TakeJoystickFault(JoystickFault fault);
bool StartJoysticks();
