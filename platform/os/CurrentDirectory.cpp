/*
 * Reads and changes the process's working directory, logging a failure and returning it as an
 * empty string or false.
 */
#include "platform/os/CurrentDirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

std::string GetCurrentDirectory()
{
    // getcwd(nullptr, 0) allocates as much as the path needs, however deep.
    char* path = getcwd(nullptr, 0);
    if (!path) {
        std::fprintf(stderr, "current directory: unknown (%s)\n", std::strerror(errno));
        return std::string();
    }
    std::string result(path);
    // getcwd allocated this buffer with malloc; the string above already holds a copy.
    free(path);
    return result;
}

bool SetCurrentDirectory(const char* path)
{
    if (!path || chdir(path) != 0) {
        std::fprintf(stderr, "current directory: could not change to %s (%s)\n", path ? path : "(null)",
                     std::strerror(errno));
        return false;
    }
    return true;
}
