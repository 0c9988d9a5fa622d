/*
 * Reads one archive entry through a private position, while the FILE is shared. Each read is
 * clipped to what remains, puts the stream in place, then advances position by what arrived.
 * Opening and closing leave the shared stream untouched.
 */
#include "engine/DataFile.h"

#include "engine/Debug.h"

#include <algorithm>
#include <cstring>

DataFile::DataFile(FILE* archive, uint32_t offset, uint32_t size)
    : archive(archive), entryOffset(offset), entrySize(size)
{
}

bool DataFile::open(const char*, const char*)
{
    return true;
}

bool DataFile::close()
{
    return true;
}

bool DataFile::isOpen()
{
    return true;
}

int DataFile::read(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    // With 10 bytes left, a request for 20 reads 10. The check above keeps a negative count from
    // becoming a huge unsigned one.
    uint32_t wanted = std::min(static_cast<uint32_t>(count), Remaining());
    if (wanted == 0)
        return 0;
    PositionStream();
    size_t got = fread(buffer, 1, wanted, archive);
    position += static_cast<uint32_t>(got);
    return static_cast<int>(got);
}

int DataFile::write(const void*, int)
{
    return 0;
}

bool DataFile::eof()
{
    return position >= entrySize;
}

int64_t DataFile::tell()
{
    return position;
}

void DataFile::seek(int64_t offset, int mode)
{
    switch (mode) {
    case 0:
        position = static_cast<uint32_t>(offset);
        break;
    case 1:
        // A negative offset works by unsigned wraparound: position 10 with offset -4 gives 6.
        position += static_cast<uint32_t>(offset);
        break;
    case 2:
        position = entrySize + static_cast<uint32_t>(offset);
        break;
    default:
        DebugMessageBox("DataFile::seek unknown mode(%d)\n", mode);
        return;
    }
    PositionStream();
}

int64_t DataFile::size()
{
    return entrySize;
}

char* DataFile::gets(char* buffer, int maximum)
{
    if (maximum <= 1)
        return nullptr;
    // One byte stays free for the terminator, so a longer line arrives in pieces.
    uint32_t limit = std::min(static_cast<uint32_t>(maximum - 1), Remaining());
    if (limit == 0)
        return nullptr;
    PositionStream();
    uint32_t length = 0;
    while (length < limit) {
        int c = getc(archive);
        if (c == EOF)
            break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (length == 0)
        return nullptr;
    // Counts the line end before it is stripped, so the next read starts on the next line. A blank
    // line returns an empty string, not null.
    position += length;
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        length--;
    buffer[length] = '\0';
    return buffer;
}

int DataFile::vprintf(const char*, va_list)
{
    return 0;
}

uint32_t DataFile::Remaining() const
{
    // A seek may pass the end, where the plain subtraction would wrap.
    return position < entrySize ? entrySize - position : 0;
}

void DataFile::PositionStream()
{
    // A seek costs a system call even when the stream stands where it should, while the stream answers its
    // own offset for free: consecutive reads of one entry then cost no call at all.
    off_t wanted = static_cast<off_t>(entryOffset) + position;
    // A set end-of-file flag forces the seek even at the right offset, because fseeko clears it.
    if (feof(archive) || ftello(archive) != wanted)
        fseeko(archive, wanted, SEEK_SET);
}
