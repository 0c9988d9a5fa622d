#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// The data archive: a 64-byte header whose bytes 32-35 hold the entry count, then one 128-byte record per
// entry, then the entries' data. Integers are unsigned 32-bit little-endian.
constexpr int ARCHIVE_HEADER_SIZE = 64;
constexpr int ARCHIVE_COUNT_OFFSET = 32;
constexpr int ARCHIVE_ENTRY_SIZE = 128;
constexpr int ARCHIVE_NAME_SIZE = 104;
constexpr int ARCHIVE_OFFSET_OFFSET = 104;
constexpr int ARCHIVE_SIZE_OFFSET = 108;
constexpr int ARCHIVE_MAX_NAME_LENGTH = ARCHIVE_NAME_SIZE - 1;

struct ArchiveEntry {
    char name[ARCHIVE_NAME_SIZE]; // lower case, backslashes, NUL-terminated
    uint32_t offset;              // of the first data byte, from the start of the archive
    uint32_t size;
    unsigned char unused[ARCHIVE_ENTRY_SIZE - ARCHIVE_NAME_SIZE - 8];
};

// Reads the header and directory of an archive open for binary reading. A damaged archive is reported and
// what is sound in it is kept: the count is capped by the file's length, and entries without a name end or
// with data past the end of the file are skipped. False when not even the header could be read.
bool ReadArchiveDirectory(FILE* stream, const char* archiveName, unsigned char header[ARCHIVE_HEADER_SIZE],
                          std::vector<ArchiveEntry>& entries);

uint32_t ReadLittleEndian32(const unsigned char* bytes);
void WriteLittleEndian32(unsigned char* bytes, uint32_t value);
