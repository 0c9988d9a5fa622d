#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/Singleton.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

class File;

// Opens every file the game reads or writes. A read of a name the data archive holds is served from the
// archive, whatever lies on the disk; everything else, and every write, goes to loose files.
class FileSystem : public Singleton<FileSystem>
{
public:
    ~FileSystem() override;

    // Opens the archive and reads its directory; without it the process cannot run and ends with status 1.
    void LoadDataFile(const char* archiveName);
    // LoadDataFile without the end: false (and no archive) when the file is missing, not a regular file, has no
    // whole header or no entries.
    bool OpenDataFile(const char* archiveName);
    // Drops the archive, so that every open goes to the disk again; archived files must be closed first.
    void CloseDataFile();
    const ArchiveEntry* FindEntry(const char* name) const;

    // The caller owns the file and gives it back through Close.
    File* Open(const char* name, const char* mode);
    File* OpenRead(const char* name) { return Open(name, "rb"); }
    File* OpenWrite(const char* name) { return Open(name, "wb"); }
    File* OpenReadText(const char* name) { return Open(name, "r"); }
    File* OpenWriteText(const char* name) { return Open(name, "w"); }
    bool Close(File* file);

    // Sees the name and mode of every open, opened or not; null stops it. For measuring what a load reads.
    using OpenListener = void (*)(const char* name, const char* mode);
    void SetOpenListener(OpenListener listener) { openListener = listener; }

private:
    FILE* archive = nullptr;
    unsigned char header[ARCHIVE_HEADER_SIZE] = {};
    std::vector<ArchiveEntry> directory;
    std::unordered_map<std::string, size_t> entryIndex;
    OpenListener openListener = nullptr;
};
