/*
 * Opens a file first and checks its type afterwards on the descriptor, so the check applies to the
 * very file that was opened. OpenRegularFile translates the stdio mode to flags, opens through
 * OpenRegularDescriptor and wraps the result in a stream.
 */
#include "platform/os/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// open's flags for a stdio mode; -1 for a mode stdio does not know.
int ModeFlags(const char* mode)
{
    int access = strchr(mode, '+') ? O_RDWR : O_WRONLY;
    switch (mode[0]) {
    case 'r':
        return strchr(mode, '+') ? O_RDWR : O_RDONLY;
    case 'w':
        return access | O_CREAT | O_TRUNC;
    case 'a':
        return access | O_CREAT | O_APPEND;
    default:
        return -1;
    }
}

} // namespace

int OpenRegularDescriptor(const std::string& hostPath, int flags)
{
    // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling one. The umask
    // narrows 0666 for a new file.
    int file = open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (file < 0)
        return -1;
    struct stat info = {};
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        // If fstat failed, info is still zeroed and the refusal is EINVAL.
        int refusal = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        close(file);
        // Set after close, which may change errno itself.
        errno = refusal;
        return -1;
    }
    // Reads and writes of a regular file wait as they always do.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
}

FILE* OpenRegularFile(const std::string& hostPath, const char* mode)
{
    int flags = ModeFlags(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    int file = OpenRegularDescriptor(hostPath, flags);
    if (file < 0)
        return nullptr;
    FILE* stream = fdopen(file, mode);
    // Without a stream, nothing else would close the descriptor.
    if (!stream)
        close(file);
    return stream;
}

const char* SpecialFileKind(mode_t mode)
{
    // Matches only a mode taken with lstat, as stat reports the link's target.
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "";
}
