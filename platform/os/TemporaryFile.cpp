#include "platform/os/TemporaryFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const char* KindOf(mode_t mode)
{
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

// unlink removes a link itself; a directory stays, and the exclusive create then fails on it. True when a
// directory stands there.
bool RemoveStale(const std::string& path, std::string& removed)
{
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
        return true;
    if (unlink(path.c_str()) == 0)
        removed = KindOf(info.st_mode);
    return false;
}

} // namespace

std::string TemporaryPath(const std::string& hostPath)
{
    return hostPath + ".tmp";
}

FILE* CreateTemporaryFile(const std::string& hostPath, std::string& removed)
{
    removed.clear();
    std::string path = TemporaryPath(hostPath);
    bool directory = RemoveStale(path, removed);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (file < 0) {
        // "File exists" would hide what is in the way.
        if (errno == EEXIST && directory)
            errno = EISDIR;
        return nullptr;
    }
    FILE* stream = fdopen(file, "wb");
    if (!stream) {
        int reason = errno;
        close(file);
        unlink(path.c_str());
        errno = reason;
    }
    return stream;
}

bool CommitTemporaryFile(const std::string& hostPath)
{
    return rename(TemporaryPath(hostPath).c_str(), hostPath.c_str()) == 0;
}

void DiscardTemporaryFile(const std::string& hostPath)
{
    unlink(TemporaryPath(hostPath).c_str());
}

bool ReplaceHostFile(const std::string& hostPath, const void* bytes, size_t size, std::string& error)
{
    std::string removed;
    FILE* stream = CreateTemporaryFile(hostPath, removed);
    if (!stream) {
        error = "cannot create " + TemporaryPath(hostPath) + ": " + strerror(errno);
        return false;
    }
    errno = 0;
    bool written = fwrite(bytes, 1, size, stream) == size && fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    int reason = errno;
    if (fclose(stream) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && !CommitTemporaryFile(hostPath)) {
        written = false;
        reason = errno;
    }
    if (written)
        return true;
    error = "cannot write " + hostPath + ": " + (reason ? strerror(reason) : "a short write");
    DiscardTemporaryFile(hostPath);
    return false;
}
