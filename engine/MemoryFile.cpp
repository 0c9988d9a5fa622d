/*
 * Collects a writer's output in one growing string. Writes and formatted text are appended at its
 * end, so position and size are both its length. Opening, closing and seeking change nothing.
 */
#include "engine/MemoryFile.h"

#include <cstdio>
#include <utility>

namespace
{

// Most printf texts fit: a longer one is formatted a second time at its length.
constexpr size_t SHORT_TEXT = 1024;

} // namespace

bool MemoryFile::open(const char*, const char*)
{
    return true;
}

bool MemoryFile::close()
{
    return true;
}

bool MemoryFile::isOpen()
{
    return true;
}

int MemoryFile::read(void*, int)
{
    return 0;
}

int MemoryFile::write(const void* buffer, int count)
{
    if (count <= 0)
        return 0;
    bytes.append(static_cast<const char*>(buffer), size_t(count));
    return count;
}

bool MemoryFile::eof()
{
    return true;
}

int64_t MemoryFile::tell()
{
    return int64_t(bytes.size());
}

void MemoryFile::seek(int64_t, int) {}

int64_t MemoryFile::size()
{
    return int64_t(bytes.size());
}

char* MemoryFile::gets(char*, int)
{
    return nullptr;
}

int MemoryFile::vprintf(const char* format, va_list args)
{
    // The first vsnprintf uses up args, so a second pass needs a copy made beforehand.
    va_list again;
    va_copy(again, args);
    char text[SHORT_TEXT];
    int length = std::vsnprintf(text, sizeof(text), format, args);
    if (length >= 0 && size_t(length) < sizeof(text)) {
        bytes.append(text, size_t(length));
    } else if (length > 0) {
        size_t start = bytes.size();
        // The extra byte holds vsnprintf's terminating null, and the second resize drops it: a
        // text of 1024 characters takes this path and adds exactly 1024 bytes.
        bytes.resize(start + size_t(length) + 1);
        std::vsnprintf(bytes.data() + start, size_t(length) + 1, format, again);
        bytes.resize(start + size_t(length));
    }
    va_end(again);
    return length;
}

std::string MemoryFile::TakeBytes()
{
    return std::exchange(bytes, std::string());
}
