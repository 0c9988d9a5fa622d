#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Readers that take a path get each input as a file in a folder of the target's own, in memory (/dev/shm)
// where the system has it, else in the temporary folder. The folder is made on first use and removed when
// the process ends normally; the working directory stays where the fuzzer was started, so its corpus and
// crash files keep their relative paths.
std::string FuzzFolder();
// Writes the bytes to the named file in that folder and returns the file's full path.
std::string WriteFuzzInput(const char* name, const uint8_t* data, size_t size);
