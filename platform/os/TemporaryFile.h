#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// A file is replaced through a temporary file beside it that no other writer uses: its path, a dot, the
// writer's process id, a dot, a count of its own and ".tmp" ("options.txt.4711.3.tmp"). It is created new and
// exclusively, never through a link, and held under a lock until it is renamed over the file or removed: until
// then the old file stays as it was, and a killed write leaves the old file or the new one. Temporaries that
// no live writer holds (a killed write's) are removed before a new one is made, and so is anything at the
// plain old name path + ".tmp" that is not a directory. Where the file system keeps no locks, a writer goes on
// without its lock (its name is its own) and the clean-up removes no plain file, since none can be known stale.
class TemporaryFile
{
public:
    // What the clean-up removed: a plain file no writer held (kind empty), a link, a FIFO ...
    struct Removed {
        std::string path;
        std::string kind;
    };

    TemporaryFile() = default;
    // Removes the temporary file unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Removes the stale temporaries of hostPath and creates a new one for binary writing: the stream is the
    // caller's to flush and close, the lock stays with this object. Null with errno when none can be made.
    FILE* Create(const std::string& hostPath);
    // Renames the temporary file over the file; false with errno.
    bool Commit();
    // Removes the temporary file.
    void Discard();

    const std::string& Path() const { return path; }
    const std::vector<Removed>& GetRemoved() const { return removed; }

private:
    std::string target;
    std::string path;
    std::vector<Removed> removed;
    int lock = -1; // open while the temporary file is ours
};

// True when name, a file name without its folder, is a temporary file's name of the file named of.
bool IsTemporaryName(const std::string& name, const std::string& of);

// The old file of a replace, kept aside under a temporary file's name of its own until the replaces it belongs
// with are done, so that a group that fails part way can put each file back. A second name where the file system
// has hard links (the file never goes missing), else the file itself moved aside.
class KeptAside
{
public:
    KeptAside() = default;
    // Removes the kept file: the new one stays.
    ~KeptAside();
    KeptAside(const KeptAside&) = delete;
    KeptAside& operator=(const KeptAside&) = delete;

    // Keeps hostPath aside (nothing when there is no such file); false with errno.
    bool Keep(const std::string& hostPath);
    // Puts the kept file back in place of what came since (or of itself), or removes what came when there was
    // none; false with errno.
    bool PutBack();
    void Drop();

private:
    std::string target;
    std::string aside;
    int lock = -1;
};

// Holds the folder of a file against other holders, in this process and in others, while a group of files is
// renamed into it, so that a reader never finds the files of two groups side by side. Waits a bounded time.
// Where the file system keeps no locks it holds nothing and says yes.
class FolderLock
{
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False with errno (EWOULDBLOCK when another holder kept it beyond the wait).
    bool Lock(const std::string& hostPath);

private:
    int folder = -1;
};

// The whole replace of hostPath with bytes held in memory: the temporary file is created, written, flushed to
// the disk, closed and renamed. On failure the old file is kept, the temporary file is removed and error says
// why.
bool ReplaceHostFile(const std::string& hostPath, const void* bytes, size_t size, std::string& error);
