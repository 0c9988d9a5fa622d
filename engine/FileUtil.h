#pragma once

#include "engine/Debug.h"
#include "engine/DeferredLog.h"
#include "engine/String.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class File;
class FolderLock;
class KeptAside;
class TemporaryFile;

namespace FileUtil
{

// True when the archive holds the name or a loose file of that name can be opened.
bool FileExists(const char* name);
// True when the archive holds the name or the disk has anything of that name, readable or not (a link that
// leads nowhere included).
bool NameExists(const char* name);

enum class ReadResult { Read, Missing, Unreadable, TooLarge };
// Reads a whole file, from the archive or the disk, as it is stored. Unreadable: it exists but cannot be
// opened (a directory, no permission); TooLarge: it holds more than maximum bytes, is not read (bytes stays
// empty) and is logged with its name and length.
ReadResult ReadWholeFile(const char* name, std::string& bytes, size_t maximum);
// True when length is at most maximum; otherwise the warning that the named file is too long for its reader,
// with its length.
bool FitsLimit(const char* name, int64_t length, size_t maximum);
// The lines of a text without their line ends (LF or CR LF), whatever their length; a final line end
// starts no further line.
std::vector<String> SplitLines(const std::string& text);
// The length in bytes; 0 with a warning when the name cannot be opened.
int64_t FileLength(const char* name);
// Replaces to with from on the disk.
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* name);
// Creates the folder when it does not exist; true when it exists afterwards.
bool CreateFolder(const char* name);
// Writes name through write into a temporary file beside it that no other writer uses, flushes it to the
// disk, closes it and renames it over name, so that the old file stays whole until the new one is complete.
// The temporary file is created new and exclusively, never through a link, and is held by this writer alone
// until its rename; the temporaries of earlier writes that no live writer holds are removed first (a link
// and not what it leads to), which is logged unless it was a plain file. When write answers false or any
// write, the flush, the close or the rename fails, the temporary file is removed, the old file is kept, the
// error is logged with its reason and the result is false.
bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write);
// ReplaceFile with its errors logged through log: DeferError where it runs on a thread other than the main one.
bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write, ErrorLog log);
// Replaces several files together, such as a savegame and its picture: while a group is open, ReplaceFile
// writes each temporary file and leaves the renames to Commit, which makes them only when every file was
// written. Otherwise, and when the group ends without Commit, the temporary files are removed and every old
// file stays as it was. The renames hold the folder of the first file against other groups, in this program
// and in others, so that the files of two groups never stand side by side; each old file is kept aside until
// the last rename, and a rename that fails puts back the files renamed before it, so that the group is whole
// or not at all. One group at a time; it holds the replaces of the thread that opened it, and logs through log.
class ReplaceGroup
{
public:
    explicit ReplaceGroup(ErrorLog log = DebugError);
    ~ReplaceGroup();
    ReplaceGroup(const ReplaceGroup&) = delete;
    ReplaceGroup& operator=(const ReplaceGroup&) = delete;

    // True when every file of the group was written and renamed over its old one.
    bool Commit();

private:
    friend bool ReplaceFile(const char* name, const std::function<bool(File* file)>& write, ErrorLog log);
    void Discard();
    bool Undo(std::vector<std::unique_ptr<KeptAside>>& kept);

    ErrorLog log;
    struct Written {
        String name;
        std::unique_ptr<TemporaryFile> temporary;
    };
    std::vector<Written> written; // files whose temporary files wait for their rename
    bool failed = false;
    bool open = true;
};

// Holds the folder of the named file against the groups of this program and others while it lives, so that a
// reader of a group's files (a savegame and its picture) finds one group's; this program's background write ends
// first. Where the folder cannot be held in time, the reader goes on and the reason is logged.
class FolderHold
{
public:
    explicit FolderHold(const char* name);
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

private:
    std::unique_ptr<FolderLock> lock;
};

// ReplaceFile with these bytes as the file's whole content.
bool WriteWholeFile(const char* name, const void* bytes, size_t size);
// WriteWholeFile with its errors logged through log.
bool WriteWholeFile(const char* name, const void* bytes, size_t size, ErrorLog log);

// A seam for kill tests, never set by the game: the moments of a replace, in order. While a hook is set, every
// ReplaceFile calls it with the name at each moment (MidFile after each write into the temporary file), and
// each write is flushed to the file before the hook runs, so a process that kills itself in the hook leaves
// on the disk exactly what the moment says.
enum class ReplaceMoment { BeforeFirstByte, MidFile, BeforeRename, AfterRename };
using ReplaceHook = void (*)(const char* name, ReplaceMoment moment);
void SetReplaceHook(ReplaceHook hook);

} // namespace FileUtil
