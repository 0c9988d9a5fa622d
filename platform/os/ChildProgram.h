#pragma once

#include <sys/types.h>

// Starts a program as a child of the game, as a program started from a shell would be: every signal at its
// default and none blocked, and no descriptor of the game's but the standard three. arguments ends
// with a null; search looks the program up in PATH. 0, or the error number of the start.
int StartChildProgram(pid_t& child, const char* program, char* const arguments[], bool search);
