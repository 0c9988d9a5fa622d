/*
 * Decides at each open whether the bytes come from the archive or from a loose file. OpenDataFile
 * reads the archive's directory once and indexes it by name; Open then looks names up through
 * FindEntry and otherwise falls back to StdFile. Archived files share the one archive handle, so
 * it must outlive them.
 */
#include "engine/FileSystem.h"

#include "engine/BackgroundWrite.h"
#include "engine/DataFile.h"
#include "engine/Debug.h"
#include "engine/StdFile.h"
#include "engine/String.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/RegularFile.h"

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
    if (!OpenDataFile(archiveName)) {
        DebugError("could not open datafile %s\n", archiveName);
        ExitProcess(MISSING_ARCHIVE_EXIT_CODE);
    }
}

bool FileSystem::OpenDataFile(const char* archiveName)
{
    // An archive already open is dropped first, so a failed open leaves none at all.
    CloseDataFile();
    archive = OpenRegularFile(HostPath(archiveName), "rb");
    if (!archive)
        return false;
    // An archive without a whole header or without entries holds nothing to play with.
    bool read = ReadArchiveDirectory(archive, archiveName, header, directory);
    if (read && directory.empty())
        DebugError("datafile %s holds no entries\n", archiveName);
    if (!read || directory.empty()) {
        CloseDataFile();
        return false;
    }
    // A level start looks up hundreds of names, many of them missing from the archive; the first entry of a
    // name is the one found.
    for (size_t i = 0; i < directory.size(); ++i)
        entryIndex.emplace(directory[i].name, i);
    return true;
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
    // The look-up is by lower-case name, so "Crate.TGA" asks for "crate.tga"; the index must hold
    // names spelled that way.
    String lowerName(name);
    lowerName.ToLower();
    auto found = entryIndex.find(lowerName);
    return found == entryIndex.end() ? nullptr : &directory[found->second];
}

File* FileSystem::Open(const char* name, const char* mode)
{
    if (openListener)
        openListener(name, mode);
    // Lets a background write of this name finish, so that a read does not find the content from
    // before it.
    BackgroundWrite::Instance()->WaitFor(name);
    // Any mode that starts with r tries the archive first; the others go straight to the disk.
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
