/*
 * Collects named blobs in memory and lays them out as one archive file. Files and folders funnel
 * into Add, which normalises and checks the name, so the entry list holds unique names that fit a
 * record. Nothing reaches the disk until Write, which works out all offsets first and then emits
 * header, directory and data in the same entry order. Failures go through Fail, which logs the
 * message and keeps it for GetError.
 */
#include "engine/ArchiveWriter.h"

#include "engine/ArchiveEntry.h"
#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "platform/os/Path.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace
{

// Directories are turned away first because fopen can succeed on one for reading. After a read
// error the vector may hold part of the file, so its contents count only when this returns true.
bool ReadWholeFile(const std::string& hostPath, std::vector<char>& data)
{
    FILE* stream = IsDirectory(hostPath) ? nullptr : fopen(hostPath.c_str(), "rbe");
    if (!stream)
        return false;
    data.clear();
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), stream)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    bool ok = ferror(stream) == 0;
    fclose(stream);
    return ok;
}

} // namespace

// Turns "Maps/Town.TXT" into "maps\town.txt".
String ArchiveWriter::ArchiveName(const String& name)
{
    String result(name);
    std::replace(result.begin(), result.end(), '/', '\\');
    result.ToLower();
    return result;
}

// Returns false in every case, so that callers can report and leave in one statement. Text beyond
// 1023 characters is cut.
bool ArchiveWriter::Fail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    error = text;
    // Passed as an argument, not as the format, so a percent sign in a file name is printed as it
    // is.
    DebugError("%s", text);
    return false;
}

bool ArchiveWriter::Add(const String& name, const std::vector<char>& data)
{
    String archiveName = ArchiveName(name);
    if (archiveName.empty() || archiveName.size() > ARCHIVE_MAX_NAME_LENGTH) {
        return Fail("ArchiveWriter: name <%s> is empty or longer than %d characters\n", name.c_str(),
                    ARCHIVE_MAX_NAME_LENGTH);
    }
    // Compares normalised names, so "A/b" and "a\B" count as the same entry.
    for (const Entry& entry : entries) {
        if (entry.name == archiveName) {
            return Fail("ArchiveWriter: name <%s> added twice\n", archiveName.c_str());
        }
    }
    entries.push_back({archiveName, data});
    return true;
}

bool ArchiveWriter::AddFile(const String& name, const String& fileName)
{
    // The archive holds at most 2 GB: a larger file is refused before it is read.
    std::error_code error;
    uintmax_t length = std::filesystem::file_size(HostPath(fileName), error);
    // A failed size query is not reported here; the read below then decides whether the file can
    // be used.
    if (!error && length > uintmax_t(INT32_MAX)) {
        return Fail("ArchiveWriter: <%s> is %llu bytes long, more than an archive holds\n", fileName.c_str(),
                    static_cast<unsigned long long>(length));
    }
    std::vector<char> data;
    if (!ReadWholeFile(HostPath(fileName), data)) {
        return Fail("ArchiveWriter: could not read <%s>\n", fileName.c_str());
    }
    return Add(name, data);
}

// Files added before a failure stay in the writer.
bool ArchiveWriter::AddFolder(const String& folder)
{
    std::error_code error;
    std::filesystem::path root(HostPath(folder));
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    if (error) {
        return Fail("ArchiveWriter: could not list <%s>\n", folder.c_str());
    }
    // Directory iteration has no defined order; sorting makes the order of the entries depend on
    // the paths alone.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files)
        if (!AddFile(file.lexically_relative(root).string(), file.string()))
            return false;
    return true;
}

// The hash only narrows the candidates, and the byte comparison decides. For contents A, B, A the
// result is {0, 1, 0}. Only first holders enter the map, so a result points straight at an entry
// that stores its own bytes, never at another duplicate.
std::vector<size_t> ArchiveWriter::StoredEntries() const
{
    std::vector<size_t> storedAs(entries.size());
    std::unordered_multimap<size_t, size_t> byHash;
    for (size_t i = 0; i < entries.size(); i++) {
        const std::vector<char>& data = entries[i].data;
        size_t hash = std::hash<std::string_view>()(std::string_view(data.data(), data.size()));
        storedAs[i] = i;
        auto [first, last] = byHash.equal_range(hash);
        for (auto it = first; it != last && storedAs[i] == i; ++it)
            if (entries[it->second].data == data)
                storedAs[i] = it->second;
        if (storedAs[i] == i)
            byHash.emplace(hash, i);
    }
    return storedAs;
}

bool ArchiveWriter::Write(const String& fileName)
{
    // Identical contents are stored once; their directory entries share the bytes.
    std::vector<size_t> storedAs = StoredEntries();
    uint64_t dataStart = ARCHIVE_HEADER_SIZE + static_cast<uint64_t>(entries.size()) * ARCHIVE_ENTRY_SIZE;
    uint64_t end = dataStart;
    for (size_t i = 0; i < entries.size(); i++) {
        if (storedAs[i] == i)
            end += entries[i].data.size();
    }
    // Checked before anything is narrowed: the 32-bit offsets and the int sizes passed to write
    // below rely on this limit.
    if (end > INT32_MAX)
        return Fail("ArchiveWriter: <%s> would exceed 2 GB\n", fileName.c_str());

    // The zero fill also supplies the NUL after each name, which is copied without one, and the
    // unused bytes of each record.
    std::vector<unsigned char> head(dataStart, 0);
    std::vector<uint32_t> offsets(entries.size());
    WriteLittleEndian32(head.data() + ARCHIVE_COUNT_OFFSET, static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(dataStart);
    // With contents A (10 bytes), B (5 bytes) and A again, data starts at 64 + 3 * 128 = 448, and
    // the offsets become 448, 458 and 448.
    for (size_t i = 0; i < entries.size(); i++) {
        if (storedAs[i] == i) {
            offsets[i] = offset;
            offset += static_cast<uint32_t>(entries[i].data.size());
        } else {
            // The shared entry has a lower index, so its offset is already set.
            offsets[i] = offsets[storedAs[i]];
        }
        unsigned char* record = head.data() + ARCHIVE_HEADER_SIZE + i * ARCHIVE_ENTRY_SIZE;
        memcpy(record, entries[i].name.c_str(), entries[i].name.size());
        WriteLittleEndian32(record + ARCHIVE_OFFSET_OFFSET, offsets[i]);
        WriteLittleEndian32(record + ARCHIVE_SIZE_OFFSET, static_cast<uint32_t>(entries[i].data.size()));
    }

    bool written = FileUtil::ReplaceFile(fileName.c_str(), [this, &head, &storedAs](File* file) {
        bool ok = file->write(head.data(), static_cast<int>(head.size())) == static_cast<int>(head.size());
        // Must visit and skip entries exactly as the offset loop above did, or the directory would
        // point at the wrong bytes. After a failed write, ok stays false and no further data is
        // written.
        for (size_t i = 0; i < entries.size(); i++) {
            if (storedAs[i] != i)
                continue;
            int size = static_cast<int>(entries[i].data.size());
            ok = ok && file->write(entries[i].data.data(), size) == size;
        }
        return ok;
    });
    if (written)
        return true;
    return Fail("ArchiveWriter: could not write <%s>\n", fileName.c_str());
}
