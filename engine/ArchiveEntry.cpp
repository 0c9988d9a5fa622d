/*
 * Loads the directory of a data archive, keeping the records that hold up and logging the damage.
 * The file's real length is measured first, then limits both how many records are read and where
 * an entry's data may end. Header and records are then read in one forward pass from the start of
 * the stream.
 */
#include "engine/ArchiveEntry.h"

#include "engine/Debug.h"
#include "engine/String.h"

#include <cstring>

// Records are copied whole into the struct, so it must be exactly 104 + 4 + 4 + 16 = 128 bytes.
static_assert(sizeof(ArchiveEntry) == ARCHIVE_ENTRY_SIZE);

namespace
{

// Leaves the stream at its end, so the caller has to seek back before reading. A failure counts as
// length 0, which leaves room for no entries.
uint64_t StreamLength(FILE* stream)
{
    if (fseeko(stream, 0, SEEK_END) != 0)
        return 0;
    off_t length = ftello(stream);
    return length > 0 ? static_cast<uint64_t>(length) : 0;
}

// What is wrong with an entry of an archive of that length, or nothing.
String DamageOf(const ArchiveEntry& entry, uint32_t index, uint64_t length)
{
    // Must come before the next check, whose message prints the name as a C string.
    if (strnlen(entry.name, ARCHIVE_NAME_SIZE) == ARCHIVE_NAME_SIZE)
        return FormatString("entry %u has a name without end", index);
    // Summed in 64 bits: offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32.
    if (static_cast<uint64_t>(entry.offset) + entry.size > length)
        return FormatString("entry %u <%s> lies past the end of the file", index, entry.name);
    return String();
}

} // namespace

uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    // The top byte is widened before its shift, since 0x80 << 24 does not fit an int.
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
    // Counts whole records after the header: a 420-byte file has room for (420 - 64) / 128 = 2.
    // The comparison keeps the unsigned subtraction from wrapping on a shorter file.
    uint64_t room = length > ARCHIVE_HEADER_SIZE ? (length - ARCHIVE_HEADER_SIZE) / ARCHIVE_ENTRY_SIZE : 0;
    if (count > room) {
        DebugError("datafile %s: directory of %u entries is cut to the %u the file holds\n", archiveName, count,
                   static_cast<uint32_t>(room));
        count = static_cast<uint32_t>(room);
    }

    std::vector<unsigned char> directory(static_cast<size_t>(count) * ARCHIVE_ENTRY_SIZE);
    size_t read = fread(directory.data(), 1, directory.size(), stream);
    // After a short read, a record that came in only partly is dropped.
    count = static_cast<uint32_t>(read / ARCHIVE_ENTRY_SIZE);

    // A damaged count fills the directory with whatever follows it, so damage is reported once: the first
    // damaged entry and how many were skipped.
    String firstDamage;
    uint32_t skipped = 0;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const unsigned char* record = directory.data() + static_cast<size_t>(i) * ARCHIVE_ENTRY_SIZE;
        ArchiveEntry entry;
        memcpy(&entry, record, ARCHIVE_ENTRY_SIZE);
        // The copied integers are still in file byte order; decoding them gives the same result on
        // any host.
        entry.offset = ReadLittleEndian32(record + ARCHIVE_OFFSET_OFFSET);
        entry.size = ReadLittleEndian32(record + ARCHIVE_SIZE_OFFSET);
        String damage = DamageOf(entry, i, length);
        if (damage.empty()) {
            entries.push_back(entry);
        } else if (skipped++ == 0) {
            firstDamage = damage;
        }
    }
    if (skipped == 1)
        DebugError("datafile %s: %s, skipped\n", archiveName, firstDamage.c_str());
    else if (skipped > 1)
        DebugError("datafile %s: %s, skipped; %u damaged entries skipped in all\n", archiveName, firstDamage.c_str(),
                   skipped);
    return true;
}
