/*
 * Provides the default file table over C stdio and the live copy whose entries the game may swap.
 * Handles are FILE pointers behind void, so one must go back to functions that know the same kind
 * of handle. Whole files are replaced through a separate function pointer, which WriteWholeFile
 * calls without touching the table.
 */
#include "platform/gfx/FileFunctions.h"

#include "platform/gfx/Log.h"
#include "platform/os/TemporaryFile.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace gfx
{
namespace
{

std::string SystemPath(const char* name)
{
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

FILE* AsFile(void* handle)
{
    return static_cast<FILE*>(handle);
}

int StdExists(const char* name)
{
    // Opening for reading is the test, so a file that exists but may not be read counts as absent.
    FILE* file = std::fopen(SystemPath(name).c_str(), "rbe");
    if (!file) {
        return 0;
    }
    std::fclose(file);
    return 1;
}

// Close-on-exec ("e"), as every descriptor of the game: a program it starts gets none of its files.
void* StdOpen(const char* name, const char* mode)
{
    return std::fopen(SystemPath(name).c_str(), (std::string(mode) + "e").c_str());
}

int StdClose(void* handle)
{
    return std::fclose(AsFile(handle)) == 0 ? 1 : 0;
}

size_t StdRead(void* buffer, size_t size, size_t count, void* handle)
{
    if (size * count == 0) {
        return 0;
    }
    // An item size of 1 makes the result bytes, not items: size 4, count 10 with 22 bytes left
    // gives 22, where fread by items would give 5.
    return std::fread(buffer, 1, size * count, AsFile(handle));
}

size_t StdWrite(const void* buffer, size_t size, size_t count, void* handle)
{
    if (size * count == 0) {
        return 0;
    }
    return std::fwrite(buffer, 1, size * count, AsFile(handle));
}

char* StdReadLine(char* buffer, int maximum, void* handle)
{
    return std::fgets(buffer, maximum, AsFile(handle));
}

int StdWriteText(const char* text, void* handle)
{
    std::fputs(text, AsFile(handle));
    return 0;
}

int StdEof(void* handle)
{
    // True only after a read has run into the end, not when the position merely reaches it.
    return std::feof(AsFile(handle)) ? 1 : 0;
}

int StdSeek(void* handle, long offset, int origin)
{
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Any other origin counts from the start, so 7 acts as 0.
    std::fseek(AsFile(handle), offset, origins[origin >= 0 && origin <= 2 ? origin : 0]);
    return 0;
}

int StdFlush(void* handle)
{
    FILE* file = AsFile(handle);
    // Stdio's buffer must reach the system before fsync can bring it to the disk; ferror also
    // reports an earlier failed write.
    return std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0 ? 0 : EOF;
}

long StdTell(void* handle)
{
    return std::ftell(AsFile(handle));
}

const FileFunctions defaultTable = {StdExists,    StdOpen, StdClose, StdRead,  StdWrite, StdReadLine,
                                    StdWriteText, StdEof,  StdSeek,  StdFlush, StdTell};
// A copy, so replaced entries leave the defaults intact.
FileFunctions currentTable = defaultTable;

bool StdReplace(const char* name, const void* bytes, size_t size)
{
    std::string error;
    if (ReplaceHostFile(SystemPath(name), bytes, size, error)) {
        return true;
    }
    LogError("%s", error.c_str());
    return false;
}

ReplaceFunction currentReplace = StdReplace;

} // namespace

FileFunctions* GetFileFunctions()
{
    return &currentTable;
}

const FileFunctions& DefaultFileFunctions()
{
    return defaultTable;
}

void SetReplaceFunction(ReplaceFunction replace)
{
    currentReplace = replace ? replace : StdReplace;
}

ReplaceFunction GetReplaceFunction()
{
    return currentReplace;
}

bool WriteWholeFile(const char* name, const std::vector<unsigned char>& bytes)
{
    if (!currentReplace(name, bytes.data(), bytes.size())) {
        LogError("cannot write <%s>", name);
        return false;
    }
    return true;
}

} // namespace gfx
