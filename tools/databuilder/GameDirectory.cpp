/*
 * Maps the game's names to paths below the root and sends each asset one of two ways. Archived
 * assets gather in the archive member, those from a path-based writer by way of a temporary file
 * that is read back, and reach the disk only in Finish. Loose files are written at once. A failed
 * write sets a flag that is not cleared again, and Finish then refuses to write the archive, so it
 * has to be called last. KeepEdited must run before the WriteLoose that would replace a user's
 * file.
 */
#include "tools/databuilder/GameDirectory.h"

#include "engine/ArchiveEntry.h"
#include "engine/File.h"
#include "engine/FileBackup.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageFormats.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

// The order counts, since callers index their own tables alongside it. The header's extern
// declaration gives this const array external linkage, so that include must stay.
const char* const QUALITY_NAMES[2] = {"High", "Low"};

namespace
{

// Replaces whatever bytes held. An empty file is a success with no bytes.
bool ReadBytes(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

void ListArchive(const std::filesystem::path& path)
{
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream)
        return;
    unsigned char header[ARCHIVE_HEADER_SIZE];
    std::vector<ArchiveEntry> entries;
    // An archive that cannot be read adds no lines to the listing. Entry names are set four
    // columns further in than file names.
    if (ReadArchiveDirectory(stream, path.c_str(), header, entries)) {
        for (const ArchiveEntry& entry : entries)
            printf("%10u     %s\n", entry.size, entry.name);
    }
    fclose(stream);
}

} // namespace

GameDirectory::GameDirectory(const std::string& root) : root(root) {}

// With the root "out", "data\data.dat" becomes "out/data/data.dat".
std::string GameDirectory::HostName(const String& name) const
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return root + "/" + path;
}

// Returns false so that callers can report and leave in one statement.
bool GameDirectory::Fail(const char* what, const String& name)
{
    fprintf(stderr, "databuilder: could not %s <%s>\n", what, name.c_str());
    failed = true;
    return false;
}

bool GameDirectory::AddArchived(const String& name, const std::vector<char>& bytes)
{
    if (!archive.Add(name, bytes))
        return Fail("archive", name);
    return true;
}

bool GameDirectory::AddImage(const String& name, const gfx::Image& image)
{
    return AddWritten(name, [&image](const char* path) { return gfx::WriteBmp(image, path); });
}

bool GameDirectory::AddWritten(const String& name, const std::function<bool(const char* path)>& write)
{
    std::vector<char> bytes;
    if (!WriteThrough(name, write, bytes))
        return Fail("write", name);
    return AddArchived(name, bytes);
}

bool GameDirectory::WriteLooseImage(const String& name, const gfx::Image& image)
{
    std::vector<char> bytes;
    if (!WriteThrough(
            name, [&image](const char* path) { return gfx::WriteBmp(image, path); }, bytes))
        return Fail("write", name);
    return WriteLoose(name, std::string(bytes.begin(), bytes.end()));
}

bool GameDirectory::WriteThrough(const String& name, const std::function<bool(const char* path)>& write,
                                 std::vector<char>& bytes)
{
    // The extension stays, so that writers that choose their format by it choose right.
    size_t dot = name.rfind('.');
    // With the root "out", a name ending in ".dff" is written to "out/databuilder.tmp.dff". The
    // root must already exist, and a writer must not start another such write, as both could use
    // the same file.
    std::string temporary = root + "/databuilder.tmp" + (dot == String::npos ? "" : name.substr(dot).c_str());
    bool written = write(temporary.c_str()) && ReadBytes(temporary, bytes);
    // Runs after a failed write too, so no half-written file is left behind.
    std::filesystem::remove(temporary);
    return written;
}

bool GameDirectory::HasLoose(const String& name) const
{
    std::error_code error;
    // The error_code form turns a failed lookup into false instead of an exception.
    return std::filesystem::exists(HostName(name), error);
}

bool GameDirectory::CreateFolder(const String& name)
{
    std::error_code error;
    // A folder that is already there is no error, so this may be called repeatedly.
    std::filesystem::create_directories(HostName(name), error);
    if (error)
        return Fail("create the folder", name);
    return true;
}

bool GameDirectory::WriteLoose(const String& name, const std::function<bool(File* file)>& write)
{
    std::filesystem::path path = HostName(name);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error || !FileUtil::ReplaceFile(path.c_str(), write))
        return Fail("write", name);
    return true;
}

bool GameDirectory::WriteLoose(const String& name, const std::string& bytes)
{
    // A short write counts as a failure.
    return WriteLoose(
        name, [&bytes](File* file) { return file->write(bytes.data(), int(bytes.size())) == int(bytes.size()); });
}

bool GameDirectory::ReadLoose(const String& name, std::string& bytes) const
{
    std::vector<char> read;
    // A missing file is not recorded as a build failure, and bytes stays untouched whenever the
    // result is false.
    if (!std::filesystem::is_regular_file(HostName(name)) || !ReadBytes(HostName(name), read))
        return false;
    bytes.assign(read.begin(), read.end());
    return true;
}

bool GameDirectory::KeepEdited(const String& name, const std::string& bytes, const std::string* lastBuilt)
{
    std::string onDisk;
    // Nothing needs keeping if the file is missing, already holds the new bytes or is the last
    // build's output. With "a" built last and "c" to be written, "b" on the disk is backed up but
    // "a" is not. Without lastBuilt, "a" is backed up as well.
    if (!ReadLoose(name, onDisk) || onDisk == bytes || (lastBuilt && onDisk == *lastBuilt))
        return true;
    std::string path = HostName(name);
    size_t dot = path.rfind('.');
    String backup;
    String why;
    if (FileUtil::KeepBackup(path.c_str(), path.substr(0, dot), path.substr(dot).c_str(), backup, why) !=
        FileUtil::BackupResult::Kept) {
        fprintf(stderr, "databuilder: <%s> was changed since the last build and cannot be kept (%s): not written\n",
                path.substr(root.size() + 1).c_str(), why.c_str());
        // Set directly, because the message above takes the place of the one Fail prints.
        failed = true;
        return false;
    }
    printf("databuilder: <%s> was changed since the last build: the change is kept as <%s>\n",
           path.substr(root.size() + 1).c_str(), backup.substr(root.size() + 1).c_str());
    return true;
}

bool GameDirectory::Finish()
{
    // The failure has already been printed, so this stays silent.
    if (failed)
        return false;
    if (!CreateFolder("data") || !archive.Write(HostName("data\\data.dat").c_str()))
        return Fail("write", "data\\data.dat");
    return true;
}

bool GameDirectory::List(const std::string& root)
{
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // Errors end the walk through the error code rather than an exception, and then nothing is
    // listed.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() || it->is_directory())
            files.push_back(it->path());
    }
    if (error || files.empty()) {
        fprintf(stderr, "databuilder: nothing to list in <%s>\n", root.c_str());
        return false;
    }
    // The walk has no fixed order. Sorted, each folder comes right before its contents.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::string name = file.lexically_relative(root).string();
        if (std::filesystem::is_directory(file)) {
            printf("%10s %s/\n", "", name.c_str());
            continue;
        }
        printf("%10ju %s\n", uintmax_t(std::filesystem::file_size(file)), name.c_str());
        if (file.filename() == "data.dat")
            ListArchive(file);
    }
    return true;
}
