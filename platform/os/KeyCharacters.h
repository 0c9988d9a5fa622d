#pragma once

// Translation type of MapVirtualKeyA: virtual-key code to the character the key types.
constexpr unsigned MAPVK_VK_TO_CHAR = 2;

// The character a key types without Shift, as on a US keyboard: capital letters, digits, the space and the
// punctuation keys. 0 for keys that type no character (arrows, Shift, function keys, Return and Backspace
// among them) and for any other translation type.
unsigned MapVirtualKeyA(unsigned code, unsigned mapType);
