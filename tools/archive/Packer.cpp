// packer pack <archive> <folder>: packs every file below the folder, named by its path relative to it.
// packer list <archive>: prints each entry's size and name.
#include "engine/ArchiveEntry.h"
#include "engine/ArchiveWriter.h"
#include "platform/os/Path.h"

#include <cstdio>
#include <cstring>

namespace
{

int Pack(const char* archive, const char* folder)
{
    ArchiveWriter writer;
    // When adding the folder fails, Write is not called; either failure leaves its text in the
    // same writer.
    if (!writer.AddFolder(folder) || !writer.Write(archive)) {
        fputs(writer.GetError().c_str(), stderr);
        return 1;
    }
    return 0;
}

int List(const char* archive)
{
    std::string hostPath = HostPath(archive);
    // Directories are ruled out first because on some systems fopen succeeds on one and only the
    // reading fails.
    FILE* stream = IsDirectory(hostPath) ? nullptr : fopen(hostPath.c_str(), "rb");
    if (!stream) {
        fprintf(stderr, "packer: could not open %s\n", archive);
        return 1;
    }
    unsigned char header[ARCHIVE_HEADER_SIZE];
    std::vector<ArchiveEntry> entries;
    bool read = ReadArchiveDirectory(stream, archive, header, entries);
    // The stream is closed before the result is tested, so both outcomes release it.
    fclose(stream);
    if (!read) {
        fprintf(stderr, "packer: %s has no archive header\n", archive);
        return 1;
    }
    for (const ArchiveEntry& entry : entries)
        printf("%10u %s\n", entry.size, entry.name);
    // The header's own count is compared with the entries accepted. If it says 5 and 4 were read,
    // those 4 are still printed, but the exit code is 1.
    uint32_t count = ReadLittleEndian32(header + ARCHIVE_COUNT_OFFSET);
    if (count != entries.size()) {
        fprintf(stderr, "packer: %s names %u entries, %zu of them are sound\n", archive, count, entries.size());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's name counts as an argument, so pack needs four and list three. Anything else
    // prints the usage and returns 2, which keeps misuse apart from a failed run's 1.
    if (argc == 4 && strcmp(argv[1], "pack") == 0)
        return Pack(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    fputs("usage: packer pack <archive> <folder>\n       packer list <archive>\n", stderr);
    return 2;
}
