/*
 * Adapts the kit's file calls to the game's File objects: small functions matching the kit's table
 * turn its opaque handle back into the File that Open returned and translate sizes and results.
 * InstallRwFileInterface saves the kit's table and replace function before overwriting them, and
 * RestoreRwFileInterface puts both back.
 */
#include "render/RwFileInterface.h"

#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/FileUtil.h"
#include "platform/gfx/FileFunctions.h"

#include <climits>
#include <cstring>

namespace
{

gfx::FileFunctions savedFunctions;
gfx::ReplaceFunction savedReplace = nullptr;
bool installed = false;

File* FileOf(void* handle)
{
    return static_cast<File*>(handle);
}

// File counts in int: a transfer larger than that is refused rather than truncated.
int TransferSize(size_t size, size_t count)
{
    // Dividing keeps the test itself from overflowing: size 1 << 30 with count 4 is above INT_MAX
    // / 4 = 536870911 and gives -1. A count of 0 is let through first, as it cannot divide.
    if (count != 0 && size > size_t(INT_MAX) / count) {
        return -1;
    }
    return int(size * count);
}

int Exists(const char* name)
{
    return FileUtil::FileExists(name) ? 1 : 0;
}

void* Open(const char* name, const char* mode)
{
    return FileSystem::Instance()->Open(name, mode);
}

int Close(void* handle)
{
    return FileSystem::Instance()->Close(FileOf(handle)) ? 1 : 0;
}

size_t Read(void* buffer, size_t size, size_t count, void* handle)
{
    int bytes = TransferSize(size, count);
    int done = bytes > 0 ? FileOf(handle)->read(buffer, bytes) : 0;
    // A refused size, an empty transfer and a negative result all come back as 0; a negative int
    // cast to size_t would read as a huge count.
    return done > 0 ? size_t(done) : 0;
}

size_t Write(const void* buffer, size_t size, size_t count, void* handle)
{
    int bytes = TransferSize(size, count);
    int done = bytes > 0 ? FileOf(handle)->write(buffer, bytes) : 0;
    return done > 0 ? size_t(done) : 0;
}

char* ReadLine(char* buffer, int maximum, void* handle)
{
    return FileOf(handle)->gets(buffer, maximum);
}

int WriteText(const char* text, void* handle)
{
    FileOf(handle)->write(text, int(std::strlen(text)));
    return 0;
}

int Eof(void* handle)
{
    return FileOf(handle)->eof() ? 1 : 0;
}

int Seek(void* handle, long offset, int origin)
{
    FileOf(handle)->seek(int64_t(offset), origin);
    return 0;
}

int Flush(void*)
{
    return 0;
}

long Tell(void* handle)
{
    return FileOf(handle)->tell();
}

} // namespace

void InstallRwFileInterface()
{
    // A second install would save the functions above as if they were the kit's own, and the kit's
    // could then no longer be restored.
    if (installed) {
        return;
    }
    gfx::FileFunctions* functions = gfx::GetFileFunctions();
    savedFunctions = *functions;
    *functions = {Exists, Open, Close, Read, Write, ReadLine, WriteText, Eof, Seek, Flush, Tell};
    // The kit's whole files (pictures, chunk files) are replaced by the game's one replace-file helper.
    savedReplace = gfx::GetReplaceFunction();
    gfx::SetReplaceFunction(FileUtil::WriteWholeFile);
    installed = true;
}

void RestoreRwFileInterface()
{
    // Without an install there is nothing saved: restoring would empty the kit's table.
    if (!installed) {
        return;
    }
    *gfx::GetFileFunctions() = savedFunctions;
    gfx::SetReplaceFunction(savedReplace);
    installed = false;
}
