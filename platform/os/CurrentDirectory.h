#pragma once

#include <string>

// The process's current directory, as a native path.

std::string GetCurrentDirectory();
bool SetCurrentDirectory(const char* path);
