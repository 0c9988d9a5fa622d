/*
 * Copies a file to a new dated name before it is replaced. KeepBackup builds the name, waits for a
 * pending background write and tries numbered names until CopyTo creates one. The two talk through
 * errno: EEXIST means try the next name, anything else ends the attempt.
 */
#include "engine/FileBackup.h"

#include "engine/BackgroundWrite.h"
#include "platform/os/Path.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace FileUtil
{
namespace
{

// Names tried before the backup gives up: two saves within one second take the second.
constexpr int MAXIMUM_BACKUP_NAMES = 100;

bool WriteAll(int descriptor, const char* bytes, ssize_t count)
{
    // write may take fewer bytes than asked, so the loop goes on from where it stopped: 65536
    // asked and 4096 taken leaves 61440.
    while (count > 0) {
        ssize_t written = write(descriptor, bytes, size_t(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= written;
    }
    return true;
}

// Copies the file to the new name, which it creates exclusively: false with errno EEXIST when the name is taken.
bool CopyTo(const std::string& from, const std::string& to, String& why)
{
    int source = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0) {
        why = strerror(errno);
        return false;
    }
    int target = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (target < 0) {
        // strerror and close may change errno, which the caller tests for EEXIST.
        int error = errno;
        why = strerror(error);
        close(source);
        errno = error;
        return false;
    }
    char block[65536];
    ssize_t got = 0;
    bool ok = true;
    while (ok && (got = read(source, block, sizeof(block))) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0 && WriteAll(target, block, got);
    }
    ok = ok && fsync(target) == 0;
    if (!ok)
        why = strerror(errno);
    // close stands first in the test so that it runs after a failure too; its own error also fails
    // the copy.
    ok = close(target) == 0 && ok;
    close(source);
    if (!ok) {
        if (why.empty())
            why = strerror(errno);
        unlink(to.c_str());
        // Cleared so that the caller cannot take a half-made copy's error for a taken name.
        errno = 0;
    }
    return ok;
}

} // namespace

BackupResult KeepBackup(const char* name, const String& prefix, const char* extension, String& backup, String& why)
{
    time_t now = time(nullptr);
    tm local = {};
    localtime_r(&now, &local);
    char date[32] = {};
    strftime(date, sizeof(date), "%Y-%m-%d %H-%M-%S", &local);
    const String stem = prefix + " " + date;
    // A write of this name still under way is finished first, or the copy could hold older
    // content.
    BackgroundWrite::Instance()->WaitFor(name);
    std::string from = HostPath(name);
    if (access(from.c_str(), F_OK) != 0 && errno == ENOENT)
        return BackupResult::NothingToKeep;
    for (int number = 1; number <= MAXIMUM_BACKUP_NAMES; ++number) {
        backup = number == 1 ? stem + extension : stem + " " + std::to_string(number).c_str() + extension;
        if (CopyTo(from, HostPath(backup), why))
            return BackupResult::Kept;
        if (errno != EEXIST) {
            if (why.empty())
                why = strerror(errno);
            return BackupResult::Failed;
        }
        // CopyTo fills why at the end only when it is empty, so a taken name's reason must not
        // linger.
        why.clear();
    }
    why = "every name for it is taken";
    return BackupResult::Failed;
}

} // namespace FileUtil
