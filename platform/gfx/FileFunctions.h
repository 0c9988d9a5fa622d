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

// Replacing a whole file: the kit's own way is the replace of platform/os/TemporaryFile.h, which writes a
// temporary file of its own beside the name, brings it to the disk and renames it over the name, checking each
// step; on any failure the temporary file is removed and the old file stays. The game hands in its own
// replace-file helper instead, which stands on the same replace; null restores the kit's own. True on success.
using ReplaceFunction = bool (*)(const char* name, const void* bytes, size_t size);
void SetReplaceFunction(ReplaceFunction replace);
ReplaceFunction GetReplaceFunction();

// Replaces a file through the current replace function; false (and a log line) when it fails.
bool WriteWholeFile(const char* name, const std::vector<unsigned char>& bytes);

} // namespace gfx
