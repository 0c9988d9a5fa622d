#include "engine/FileSystem.h"

#include "engine/DataFile.h"
#include "engine/Debug.h"
#include "engine/StdFile.h"
#include "engine/String.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"

#include <cstring>

namespace
{

constexpr int MISSING_ARCHIVE_EXIT_CODE = 1;

} // namespace

FileSystem::~FileSystem()
{
    CloseDataFile();
}

void FileSystem::LoadDataFile(const char* archiveName)
{
    CloseDataFile();
    std::string hostPath = HostPath(archiveName);
    if (!IsDirectory(hostPath))
        archive = fopen(hostPath.c_str(), "rb");
    if (!archive) {
        DebugError("could not open datafile %s\n", archiveName);
        ExitProcess(MISSING_ARCHIVE_EXIT_CODE);
    }
    ReadArchiveDirectory(archive, archiveName, header, directory);
    // A level start looks up hundreds of names, many of them missing from the archive; the first entry of a
    // name is the one found.
    for (size_t i = 0; i < directory.size(); ++i)
        entryIndex.emplace(directory[i].name, i);
}

void FileSystem::CloseDataFile()
{
    if (archive)
        fclose(archive);
    archive = nullptr;
    directory.clear();
    entryIndex.clear();
}

const ArchiveEntry* FileSystem::FindEntry(const char* name) const
{
    String lowerName(name);
    lowerName.ToLower();
    auto found = entryIndex.find(lowerName);
    return found == entryIndex.end() ? nullptr : &directory[found->second];
}

File* FileSystem::Open(const char* name, const char* mode)
{
    if (openListener)
        openListener(name, mode);
    if (archive && mode[0] == 'r') {
        if (const ArchiveEntry* entry = FindEntry(name))
            return new DataFile(archive, entry->offset, entry->size);
    }
    StdFile* file = new StdFile;
    if (!file->open(name, mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

bool FileSystem::Close(File* file)
{
    if (!file)
        return false;
    bool closed = file->close();
    delete file;
    return closed;
}
