#pragma once

// Opens a web address in the desktop's browser. The address is handed over as one argument, never through
// a shell. False when the address is unusable or the opener could not be started.
bool OpenWebAddress(const char* address);

// Test seam: the program started in place of the desktop's opener; null restores it.
void SetWebOpener(const char* program);
