#pragma once

#include <cstddef>
#include <vector>

namespace gfx
{

// The table through which the kit reaches files. The game may replace any entry; every byte the kit
// reads or writes goes through the table that is current at the time. Handles are opaque to the kit.
struct FileFunctions {
    int (*exists)(const char* name);                                              // 1 or 0
    void* (*open)(const char* name, const char* mode);                            // null on failure
    int (*close)(void* handle);                                                   // 1 or 0
    size_t (*read)(void* buffer, size_t size, size_t count, void* handle);        // bytes read
    size_t (*write)(const void* buffer, size_t size, size_t count, void* handle); // bytes written
    char* (*readLine)(char* buffer, int maximum, void* handle);                   // null at the end
    int (*writeText)(const char* text, void* handle);                             // written unchanged
    int (*eof)(void* handle);                                                     // 1 or 0
    int (*seek)(void* handle, long offset, int origin);                           // origin 0 start, 1 current, 2 end
    int (*flush)(void* handle);
    long (*tell)(void* handle);
};

// The live table: callers copy it to save it and assign entries to replace them.
FileFunctions* GetFileFunctions();
// The kit's own table over the C library; backslashes in names become slashes.
const FileFunctions& DefaultFileFunctions();

// Replacing a file happens by writing a temporary file and renaming it over the old one. The rename
// is not one of the table's entries, so it has its own hook; it returns true on success.
using RenameFunction = bool (*)(const char* from, const char* to);
void SetRenameFunction(RenameFunction rename);
RenameFunction GetRenameFunction();

// Reads a whole file through the table; false (and a log line) when it cannot be opened.
bool ReadWholeFile(const char* name, std::vector<unsigned char>& bytes);
// Replaces a file through the table: writes name + ".tmp", then renames it over the name.
bool WriteWholeFile(const char* name, const std::vector<unsigned char>& bytes);

} // namespace gfx
