#pragma once

#include <cstdio>
#include <string>

#include <sys/types.h>

// Opens only regular files: a directory, a FIFO, a device or a socket in a file's place is refused (null, errno
// EISDIR for a directory, else EINVAL), and the open never waits for a FIFO's other end. The mode is a stdio mode
// ("r", "rb", "w", "a+" ...).
FILE* OpenRegularFile(const std::string& hostPath, const char* mode);
// The same for a descriptor, with open's flags; -1 when refused.
int OpenRegularDescriptor(const std::string& hostPath, int flags);
// What a file of the mode is when it is neither a plain file nor a directory: "a link", "a FIFO", "a socket" or
// "a device"; "" for a plain file or a directory.
const char* SpecialFileKind(mode_t mode);
