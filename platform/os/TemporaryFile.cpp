#include "platform/os/TemporaryFile.h"

#include "platform/os/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Far beyond the few renames another holder keeps a folder for.
constexpr std::chrono::seconds FOLDER_PATIENCE(2);
// A name taken by something else is passed over; this many in a row are not chance.
constexpr int NAME_ATTEMPTS = 100;

std::atomic<unsigned> temporaryCount{0};

// A file system that keeps no locks (a network home without its lock service, some FUSE file systems).
bool RefusesLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsNumber(const std::string& text, size_t start, size_t end)
{
    if (start >= end)
        return false;
    for (size_t i = start; i < end; i++)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// True when the open file is the one at path.
bool IsAt(int file, const std::string& path)
{
    struct stat opened = {};
    struct stat named = {};
    return fstat(file, &opened) == 0 && lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// A plain file goes only when no writer holds its lock; anything else but a directory goes at once, and a link
// itself, never what it leads to.
void RemoveIfStale(const std::string& path, std::vector<TemporaryFile::Removed>& removed)
{
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return;
    if (!S_ISREG(info.st_mode)) {
        if (unlink(path.c_str()) == 0)
            removed.push_back({path, SpecialFileKind(info.st_mode)});
        return;
    }
    int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return;
    if (flock(file, LOCK_EX | LOCK_NB) == 0 && IsAt(file, path) && unlink(path.c_str()) == 0)
        removed.push_back({path, ""});
    close(file);
}

// A writer names its temporaries after its process: "<of>.<pid>.<n>.tmp". While that process lives on this
// machine its file is left alone, also in the moment between creating the file and taking its lock.
bool WriterLives(const std::string& entry, const std::string& of)
{
    size_t start = of.size() + 1;
    size_t dot = entry.find('.', start);
    if (entry == of + ".tmp" || dot == std::string::npos)
        return false;
    long pid = std::strtol(entry.c_str() + start, nullptr, 10);
    return pid > 0 && pid <= INT32_MAX && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

void RemoveStale(const std::string& target, std::vector<TemporaryFile::Removed>& removed)
{
    std::string folder = FolderOf(target);
    std::string name = NameOf(target);
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    std::vector<std::string> stale;
    while (dirent* entry = readdir(entries))
        if (IsTemporaryName(entry->d_name, name) && !WriterLives(entry->d_name, name))
            stale.push_back(folder + "/" + entry->d_name);
    closedir(entries);
    for (const std::string& path : stale)
        RemoveIfStale(path, removed);
}

std::string NewTemporaryName(const std::string& target)
{
    return target + "." + std::to_string(getpid()) + "." + std::to_string(++temporaryCount) + ".tmp";
}

// A file system without hard links.
bool RefusesLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

} // namespace

bool IsTemporaryName(const std::string& name, const std::string& of)
{
    const std::string suffix = ".tmp";
    if (name == of + suffix)
        return true;
    size_t start = of.size() + 1;
    if (name.size() < start + suffix.size() || name.compare(0, of.size(), of) != 0 || name[of.size()] != '.' ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    size_t end = name.size() - suffix.size();
    size_t dot = name.find('.', start);
    return dot < end && IsNumber(name, start, dot) && IsNumber(name, dot + 1, end);
}

TemporaryFile::~TemporaryFile()
{
    Discard();
}

FILE* TemporaryFile::Create(const std::string& hostPath)
{
    Discard();
    target = hostPath;
    removed.clear();
    RemoveStale(target, removed);
    for (int attempt = 0; attempt < NAME_ATTEMPTS && lock < 0; attempt++) {
        path = NewTemporaryName(target);
        int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            break;
        if (file < 0)
            continue;
        // Where the file system keeps no locks the writer goes on without one: its name is its own. Another
        // writer's clean-up may have taken the new file before its lock: a new name is chosen, and a file of
        // ours that is still there goes.
        if ((flock(file, LOCK_EX | LOCK_NB) == 0 || RefusesLocks(errno)) && IsAt(file, path)) {
            lock = file;
        } else {
            if (IsAt(file, path))
                unlink(path.c_str());
            close(file);
        }
    }
    if (lock < 0) {
        path.clear();
        return nullptr;
    }
    // The stream writes through a second descriptor, so that closing it keeps the lock; neither reaches a
    // program the game starts.
    int second = fcntl(lock, F_DUPFD_CLOEXEC, 0);
    FILE* stream = second < 0 ? nullptr : fdopen(second, "wb");
    if (!stream) {
        int reason = errno;
        if (second >= 0)
            close(second);
        Discard();
        errno = reason;
    }
    return stream;
}

bool TemporaryFile::Commit()
{
    if (lock < 0) {
        errno = ENOENT;
        return false;
    }
    if (rename(path.c_str(), target.c_str()) != 0)
        return false;
    close(lock);
    lock = -1;
    path.clear();
    return true;
}

void TemporaryFile::Discard()
{
    if (lock < 0)
        return;
    int reason = errno;
    unlink(path.c_str());
    close(lock);
    lock = -1;
    path.clear();
    errno = reason;
}

FolderLock::~FolderLock()
{
    if (folder >= 0)
        close(folder);
}

bool FolderLock::Lock(const std::string& hostPath)
{
    if (folder < 0)
        folder = open(FolderOf(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    for (auto end = std::chrono::steady_clock::now() + FOLDER_PATIENCE;;) {
        if (flock(folder, LOCK_EX | LOCK_NB) == 0 || RefusesLocks(errno))
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > end) {
            errno = EWOULDBLOCK;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool ReplaceHostFile(const std::string& hostPath, const void* bytes, size_t size, std::string& error)
{
    TemporaryFile temporary;
    FILE* stream = temporary.Create(hostPath);
    if (!stream) {
        error = "cannot create a temporary file for " + hostPath + ": " + strerror(errno);
        return false;
    }
    errno = 0;
    bool written = fwrite(bytes, 1, size, stream) == size && fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    int reason = errno;
    if (fclose(stream) != 0 && written) {
        written = false;
        reason = errno;
    }
    if (written && !temporary.Commit()) {
        written = false;
        reason = errno;
    }
    if (written)
        return true;
    error = "cannot write " + hostPath + ": " + (reason ? strerror(reason) : "a short write");
    return false;
}

KeptAside::~KeptAside()
{
    Drop();
}

bool KeptAside::Keep(const std::string& hostPath)
{
    Drop();
    target = hostPath;
    struct stat info = {};
    if (lstat(target.c_str(), &info) != 0)
        return errno == ENOENT; // nothing to keep: putting back removes what came
    for (int attempt = 0; attempt < NAME_ATTEMPTS && aside.empty(); attempt++) {
        std::string name = NewTemporaryName(target);
        // A second name where the file system has hard links, so that the file never goes missing; else the
        // file itself moves aside until its new one takes its place.
        if (link(target.c_str(), name.c_str()) == 0 ||
            (RefusesLinks(errno) && rename(target.c_str(), name.c_str()) == 0))
            aside = name;
        else if (errno != EEXIST)
            return false;
    }
    if (aside.empty()) {
        errno = EEXIST;
        return false;
    }
    // Held like a temporary file being written, so that no other writer's clean-up takes it.
    lock = open(aside.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0 && !RefusesLocks(errno)) {
        close(lock);
        lock = -1;
    }
    return true;
}

bool KeptAside::PutBack()
{
    if (aside.empty())
        return unlink(target.c_str()) == 0 || errno == ENOENT;
    if (rename(aside.c_str(), target.c_str()) != 0)
        return false;
    // A second name of the file that is still in place is not moved by the rename: it goes.
    unlink(aside.c_str());
    aside.clear();
    return true;
}

void KeptAside::Drop()
{
    int reason = errno;
    if (!aside.empty())
        unlink(aside.c_str());
    aside.clear();
    if (lock >= 0)
        close(lock);
    lock = -1;
    errno = reason;
}
