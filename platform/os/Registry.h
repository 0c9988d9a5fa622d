#pragma once

#include <cstddef>

// A small store of named binary values under key paths, kept for the current user in
// "registry.txt" of the game's configuration folder ($XDG_CONFIG_HOME/dunmarrow or ~/.config/dunmarrow).
// Key paths and value names compare without regard to case. Every change is written through at once.

struct RegistryKey;
using HKEY = RegistryKey*;

// Creates the key when missing. Null for an empty path.
HKEY RegistryCreateKey(const char* path);
void RegistryCloseKey(HKEY key);
bool RegistrySetBinary(HKEY key, const char* name, const void* data, size_t size);
// Copies at most capacity bytes; size receives the stored length. False when the value is missing.
bool RegistryGetBinary(HKEY key, const char* name, void* data, size_t capacity, size_t& size);
bool RegistryDeleteValue(HKEY key, const char* name);

// Test seam: forgets what was read, so the next use reads the file again.
void RegistryReload();
