/*
 * Wraps one stdio stream as a file on the disk. A null stream means closed, and reads and writes
 * then deliver nothing. open and Adopt close the stream already held before taking another, and
 * write and vprintf both end in AfterWrite.
 */
#include "engine/StdFile.h"

#include "platform/os/Path.h"
#include "platform/os/RegularFile.h"

#include <cstring>

#include <unistd.h>

StdFile::~StdFile()
{
    close();
}

bool StdFile::open(const char* name, const char* mode)
{
    close();
    stream = OpenRegularFile(HostPath(name), mode);
    // "r" counts as text and "rb" does not; only gets acts on the difference.
    textMode = strchr(mode, 'b') == nullptr;
    return stream != nullptr;
}

void StdFile::Adopt(FILE* opened)
{
    close();
    stream = opened;
    textMode = false;
}

bool StdFile::close()
{
    if (!stream)
        return true;
    // Asked before fclose, after which the stream may no longer be used. In the next line fclose
    // stands left of the || so that it runs even after an earlier error.
    bool failed = ferror(stream) != 0;
    failed = fclose(stream) != 0 || failed;
    stream = nullptr;
    return !failed;
}

bool StdFile::Sync()
{
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // force them to the disk.
    return stream && fflush(stream) == 0 && ferror(stream) == 0 && fsync(fileno(stream)) == 0;
}

bool StdFile::isOpen()
{
    return stream != nullptr;
}

int StdFile::read(void* buffer, int count)
{
    if (!stream || count <= 0)
        return 0;
    return static_cast<int>(fread(buffer, 1, count, stream));
}

int StdFile::write(const void* buffer, int count)
{
    if (!stream || count <= 0)
        return 0;
    int written = static_cast<int>(fwrite(buffer, 1, count, stream));
    AfterWrite();
    return written;
}

bool StdFile::eof()
{
    return !stream || feof(stream) != 0;
}

int64_t StdFile::tell()
{
    return stream ? int64_t(ftello(stream)) : 0;
}

void StdFile::seek(int64_t offset, int mode)
{
    if (stream)
        fseeko(stream, off_t(offset), mode);
}

int64_t StdFile::size()
{
    if (!stream)
        return 0;
    // The place is remembered and restored, so asking for the size does not disturb reading or
    // writing.
    off_t position = ftello(stream);
    fseeko(stream, 0, SEEK_END);
    off_t end = ftello(stream);
    fseeko(stream, position, SEEK_SET);
    return int64_t(end);
}

char* StdFile::gets(char* buffer, int maximum)
{
    if (!stream || !fgets(buffer, maximum, stream))
        return nullptr;
    size_t length = strlen(buffer);
    // "abc\r\n" has length 5 and becomes "abc\n" with length 4.
    if (textMode && length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
        buffer[length - 2] = '\n';
        buffer[length - 1] = '\0';
    }
    return buffer;
}

int StdFile::vprintf(const char* format, va_list args)
{
    if (!stream)
        return 0;
    int written = vfprintf(stream, format, args);
    AfterWrite();
    return written;
}

void StdFile::AfterWrite()
{
    if (!writeHook)
        return;
    // Flushed first, so the hook finds the bytes already in the file.
    fflush(stream);
    writeHook();
}
