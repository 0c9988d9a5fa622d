/*
 * Holds a count of failures still to come for each joystick operation, which TakeJoystickFault
 * uses up one by one, and manages SDL's virtual controllers.
 */
#include "platform/joy/JoystickSeam.h"

#include "platform/joy/JoystickFaults.h"

#include <SDL.h>

#include <cstdio>

namespace
{

// Sized by the last enumerator: a fault added after SetAxisRange must take its place here.
constexpr int faultCount = int(JoystickFault::SetAxisRange) + 1;
int pendingFaults[faultCount];

} // namespace

bool TakeJoystickFault(JoystickFault fault)
{
    int& pending = pendingFaults[int(fault)];
    if (pending <= 0) {
        return false;
    }
    --pending;
    return true;
}

void InjectJoystickFault(JoystickFault fault, int times)
{
    // Replaces what was pending instead of adding to it.
    pendingFaults[int(fault)] = times;
}

void ClearJoystickFaults()
{
    for (int& pending : pendingFaults) {
        pending = 0;
    }
}

int AttachVirtualJoystick(int axes, int buttons)
{
    // The seam keeps its own reference on the subsystem, so the controller outlives a released system.
    static bool started = StartJoysticks();
    if (!started) {
        return -1;
    }
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (index < 0) {
        std::fprintf(stderr, "joystick: could not attach a virtual controller (%s)\n", SDL_GetError());
    }
    return index;
}

void DetachVirtualJoysticks()
{
    // Runs backwards because detaching one shifts the indices after it.
    for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
        if (SDL_JoystickIsVirtual(index)) {
            SDL_JoystickDetachVirtual(index);
        }
    }
}
