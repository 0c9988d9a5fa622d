/*
 * Reads, replaces and manages files by their game names. ReplaceFile writes the new content to a
 * temporary file, syncs it and renames it over the old one, so a failed write leaves the old file
 * as it was. While a ReplaceGroup is open on the same thread, finished temporaries collect in it,
 * and its Commit renames them together, putting the old files back if one fails. Functions that go
 * to the disk by name, such as RenameFile, first wait for a background write of that name.
 */
#include "engine/FileUtil.h"

#include "engine/BackgroundWrite.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/StdFile.h"
#include "engine/String.h"
#include "platform/os/Path.h"
#include "platform/os/TemporaryFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace FileUtil
{
namespace
{

ReplaceHook replaceHook = nullptr;
// Per thread, so that a write on another thread never joins the main thread's group.
thread_local ReplaceGroup* openGroup = nullptr;

void Notify(const char* name, ReplaceMoment moment)
{
    if (replaceHook)
        replaceHook(name, moment);
}

bool Rename(const char* name, TemporaryFile& temporary)
{
    Notify(name, ReplaceMoment::BeforeRename);
    if (!temporary.Commit())
        return false;
    Notify(name, ReplaceMoment::AfterRename);
    return true;
}

// A host path beside the named file as the game spells it: the name's folder and the path's file name.
std::string Shown(const char* name, const std::string& path)
{
    // For "saves\a.txt" and "/game/saves/a.tmp" the folder is cut to "saves\" and the result is
    // "saves\a.tmp"; a name without a separator gives the file name alone.
    std::string folder = name;
    size_t end = folder.find_last_of("\\/");
    folder.resize(end == std::string::npos ? 0 : end + 1);
    return folder + path.substr(path.rfind('/') + 1);
}

} // namespace

bool FileExists(const char* name)
{
    File* file = FileSystem::Instance()->OpenRead(name);
    FileSystem::Instance()->Close(file);
    return file != nullptr;
}

bool NameExists(const char* name)
{
    BackgroundWrite::Instance()->WaitFor(name);
    // lstat: a link that leads nowhere, or round in a loop, is something of that name too.
    struct stat info = {};
    return FileSystem::Instance()->FindEntry(name) || lstat(HostPath(name).c_str(), &info) == 0;
}

ReadResult ReadWholeFile(const char* name, std::string& bytes, size_t maximum)
{
    bytes.clear();
    File* file = FileSystem::Instance()->OpenRead(name);
    // The open fails alike for a missing file and for one that cannot be opened; NameExists tells
    // the two apart.
    if (!file)
        return NameExists(name) ? ReadResult::Unreadable : ReadResult::Missing;
    int64_t length = file->size();
    if (!FitsLimit(name, length, maximum)) {
        FileSystem::Instance()->Close(file);
        return ReadResult::TooLarge;
    }
    // Sized up front, so the bytes are not moved as they grow.
    bytes.reserve(size_t(length) + 1);
    char block[65536];
    int got = 0;
    // Stops once more than maximum bytes are in, so a file that keeps growing costs at most one
    // block beyond the limit.
    while (bytes.size() <= maximum && (got = file->read(block, int(sizeof(block)))) > 0)
        bytes.append(block, size_t(got));
    FileSystem::Instance()->Close(file);
    // A file that grew while it was read.
    if (!FitsLimit(name, int64_t(bytes.size()), maximum)) {
        bytes.clear();
        return ReadResult::TooLarge;
    }
    return ReadResult::Read;
}

bool FitsLimit(const char* name, int64_t length, size_t maximum)
{
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    if (length >= 0 && uint64_t(length) <= maximum)
        return true;
    DebugWarning("<%s> is %lld bytes long, more than the %llu its reader takes: not read\n", name,
                 static_cast<long long>(length), static_cast<unsigned long long>(maximum));
    return false;
}

// Cuts at each \n and drops one \r before it: "a\r\n\nb\n" gives "a", "" and "b". A final line end
// adds no empty line, and an empty text gives no lines.
std::vector<String> SplitLines(const std::string& text)
{
    std::vector<String> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            end--;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

// Zero stands for a missing file as well as an empty one; only the missing one is warned about.
int64_t FileLength(const char* name)
{
    File* file = FileSystem::Instance()->OpenRead(name);
    if (!file) {
        DebugWarning("FileUtil::FileLength: file not found: %s\n", name);
        return 0;
    }
    file->seek(0, 2);
    int64_t length = file->tell();
    FileSystem::Instance()->Close(file);
    return length;
}

bool RenameFile(const char* from, const char* to)
{
    BackgroundWrite::Instance()->WaitFor(from);
    BackgroundWrite::Instance()->WaitFor(to);
    return rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

bool RemoveFile(const char* name)
{
    BackgroundWrite::Instance()->WaitFor(name);
    return remove(HostPath(name).c_str()) == 0;
}

bool CreateFolder(const char* name)
{
    std::string path = HostPath(name);
    // A name that is already there counts as success. mkdir makes one level only, so the parent
    // folder must exist.
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write)
{
    return ReplaceFile(name, write, DebugError);
}

bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write, ErrorLog log)
{
    BackgroundWrite::Instance()->WaitFor(name);
    // On the heap, so that an open group can take it over and keep it until its Commit.
    auto temporary = std::make_unique<TemporaryFile>();
    FILE* stream = temporary->Create(HostPath(name));
    // Saved at once, since the log calls below may change errno before the reason is reported.
    int reason = errno;
    for (const TemporaryFile::Removed& removed : temporary->GetRemoved()) {
        if (removed.kind.empty())
            log("FileUtil::ReplaceFile: <%s> was a file at a temporary file's name that no writer held; it is "
                "removed\n",
                Shown(name, removed.path).c_str());
        else
            log("FileUtil::ReplaceFile: <%s> was %s; it is removed, never written through\n",
                Shown(name, removed.path).c_str(), removed.kind.c_str());
    }
    if (!stream) {
        log("FileUtil::ReplaceFile: could not create a temporary file for <%s>: %s\n", name, strerror(reason));
        if (openGroup)
            openGroup->failed = true;
        return false;
    }
    StdFile file;
    file.Adopt(stream);
    if (replaceHook)
        file.SetWriteHook([name] { Notify(name, ReplaceMoment::MidFile); });
    Notify(name, ReplaceMoment::BeforeFirstByte);
    // Cleared so that the message below can tell a system error from a writer that merely returned
    // false.
    errno = 0;
    // A full disk shows in a write, the flush or the close: each is checked, and the file is on the disk
    // before its name replaces the old one.
    bool ok = write(&file) && file.Sync();
    // close stands first so that the stream is closed even when the write or the sync failed.
    ok = file.close() && ok;
    // Within a group, true means only that the content is ready: the old file keeps the name until
    // the group commits.
    if (ok && openGroup) {
        openGroup->written.push_back({name, std::move(temporary)});
        return true;
    }
    if (ok)
        ok = Rename(name, *temporary);
    if (!ok) {
        log("FileUtil::ReplaceFile: could not write <%s>: %s\n", name, errno ? strerror(errno) : "the writer failed");
        temporary->Discard();
        // One failed file spoils the whole group: Commit then discards the others and returns
        // false, even if the caller ignored this result.
        if (openGroup)
            openGroup->failed = true;
        return false;
    }
    return true;
}

// From here until Commit or Discard, ReplaceFile calls on this thread join this group.
ReplaceGroup::ReplaceGroup(ErrorLog log) : log(log)
{
    openGroup = this;
}

// A group that goes out of scope without a Commit drops its temporaries, and no old file is
// touched.
ReplaceGroup::~ReplaceGroup()
{
    if (open)
        Discard();
}

bool ReplaceGroup::Commit()
{
    if (failed) {
        Discard();
        return false;
    }
    // Closed before the renames, so the destructor has nothing to discard and later ReplaceFile
    // calls stand alone again.
    open = false;
    openGroup = nullptr;
    if (written.empty())
        return true;
    // Another group of these names, in this program or another, renames its files before or after these.
    FolderLock folder;
    if (!folder.Lock(HostPath(written.front().name.c_str()))) {
        log("FileUtil::ReplaceGroup: could not hold the folder of <%s>: %s\n", written.front().name.c_str(),
            strerror(errno));
        Discard();
        return false;
    }
    // Each old file is kept aside until every new one is in place: a rename that fails puts back those before it.
    std::vector<std::unique_ptr<KeptAside>> kept;
    for (const Written& file : written) {
        kept.push_back(std::make_unique<KeptAside>());
        if (!kept.back()->Keep(HostPath(file.name.c_str()))) {
            log("FileUtil::ReplaceGroup: could not keep the old <%s> aside: %s\n", file.name.c_str(), strerror(errno));
            // Nothing was kept for this file, so its entry goes; Undo then puts back only the
            // files before it.
            kept.pop_back();
            return Undo(kept);
        }
        // A file moved aside (no hard links) goes back also when its own rename failed.
        if (!Rename(file.name.c_str(), *file.temporary)) {
            log("FileUtil::ReplaceGroup: could not rename <%s>: %s\n",
                Shown(file.name.c_str(), file.temporary->Path()).c_str(), strerror(errno));
            return Undo(kept);
        }
    }
    written.clear();
    return true;
}

// Puts the old files back, last first. kept[i] belongs to written[i], so written may be emptied
// only afterwards, by Discard. If the third rename fails, kept holds three entries and they go
// back as 2, 1, 0.
bool ReplaceGroup::Undo(std::vector<std::unique_ptr<KeptAside>>& kept)
{
    for (size_t i = kept.size(); i-- > 0;)
        if (!kept[i]->PutBack())
            log("FileUtil::ReplaceGroup: could not put back the old <%s>: %s\n", written[i].name.c_str(),
                strerror(errno));
    Discard();
    return false;
}

void ReplaceGroup::Discard()
{
    // A temporary file removes itself.
    written.clear();
    open = false;
    openGroup = nullptr;
}

FolderHold::FolderHold(const char* name) : lock(std::make_unique<FolderLock>())
{
    // Waits for the background writes before taking the lock. A lock that fails is only warned
    // about, and the caller goes on without it.
    BackgroundWrite::Instance()->Wait();
    if (!lock->Lock(HostPath(name)))
        DebugWarning("FileUtil::FolderHold: could not hold the folder of <%s> (%s): read as it stands\n", name,
                     strerror(errno));
}

// Defined here, where FolderLock is a complete type, as the unique_ptr needs in order to delete
// it.
FolderHold::~FolderHold() = default;

bool WriteWholeFile(const char* name, const void* bytes, size_t size)
{
    return WriteWholeFile(name, bytes, size, DebugError);
}

bool WriteWholeFile(const char* name, const void* bytes, size_t size, ErrorLog log)
{
    auto write = [bytes, size](File* file) {
        // File::write counts in int, so a larger size is refused before the cast could cut it. A
        // short write also returns false, and ReplaceFile then drops the temporary file.
        return size <= size_t(INT_MAX) && file->write(bytes, int(size)) == int(size);
    };
    return ReplaceFile(name, write, log);
}

void SetReplaceHook(ReplaceHook hook)
{
    replaceHook = hook;
}

} // namespace FileUtil
