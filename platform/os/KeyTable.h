#pragma once

// Internal to platform/os: SDL keys to virtual-key codes.

#include <SDL_keyboard.h>

// 0 for a key without a virtual-key code.
int VirtualKeyFromSdl(SDL_Scancode scancode, SDL_Keycode keycode);
