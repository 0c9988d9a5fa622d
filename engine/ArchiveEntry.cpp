#include "engine/ArchiveEntry.h"

#include "engine/Debug.h"

#include <cstring>

static_assert(sizeof(ArchiveEntry) == ARCHIVE_ENTRY_SIZE);

namespace
{

uint64_t StreamLength(FILE* stream)
{
    if (fseeko(stream, 0, SEEK_END) != 0)
        return 0;
    off_t length = ftello(stream);
    return length > 0 ? static_cast<uint64_t>(length) : 0;
}

} // namespace

uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteLittleEndian32(unsigned char* bytes, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

bool ReadArchiveDirectory(FILE* stream, const char* archiveName, unsigned char header[ARCHIVE_HEADER_SIZE],
                          std::vector<ArchiveEntry>& entries)
{
    entries.clear();
    memset(header, 0, ARCHIVE_HEADER_SIZE);
    uint64_t length = StreamLength(stream);
    fseeko(stream, 0, SEEK_SET);
    if (fread(header, 1, ARCHIVE_HEADER_SIZE, stream) != ARCHIVE_HEADER_SIZE) {
        DebugError("datafile %s: header is short\n", archiveName);
        return false;
    }

    uint32_t count = ReadLittleEndian32(header + ARCHIVE_COUNT_OFFSET);
    uint64_t room = length > ARCHIVE_HEADER_SIZE ? (length - ARCHIVE_HEADER_SIZE) / ARCHIVE_ENTRY_SIZE : 0;
    if (count > room) {
        DebugError("datafile %s: directory of %u entries is cut to the %u the file holds\n", archiveName, count,
                   static_cast<uint32_t>(room));
        count = static_cast<uint32_t>(room);
    }

    std::vector<unsigned char> directory(static_cast<size_t>(count) * ARCHIVE_ENTRY_SIZE);
    size_t read = fread(directory.data(), 1, directory.size(), stream);
    count = static_cast<uint32_t>(read / ARCHIVE_ENTRY_SIZE);

    entries.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const unsigned char* record = directory.data() + static_cast<size_t>(i) * ARCHIVE_ENTRY_SIZE;
        ArchiveEntry entry;
        memcpy(&entry, record, ARCHIVE_ENTRY_SIZE);
        entry.offset = ReadLittleEndian32(record + ARCHIVE_OFFSET_OFFSET);
        entry.size = ReadLittleEndian32(record + ARCHIVE_SIZE_OFFSET);
        if (strnlen(entry.name, ARCHIVE_NAME_SIZE) == ARCHIVE_NAME_SIZE) {
            DebugError("datafile %s: entry %u has a name without end, skipped\n", archiveName, i);
            continue;
        }
        if (static_cast<uint64_t>(entry.offset) + entry.size > length) {
            DebugError("datafile %s: entry %u <%s> lies past the end of the file, skipped\n", archiveName, i,
                       entry.name);
            continue;
        }
        entries.push_back(entry);
    }
    return true;
}
