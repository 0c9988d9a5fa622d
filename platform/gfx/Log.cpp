/*
 * Formats an error into a fixed stack buffer, ends it with a newline and passes it to the current
 * handler, which is never null.
 */
#include "platform/gfx/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace gfx
{
namespace
{

void WriteToStderr(const char* text)
{
    std::fputs(text, stderr);
}

LogHandler currentHandler = WriteToStderr;

} // namespace

void SetLogHandler(LogHandler handler)
{
    currentHandler = handler ? handler : WriteToStderr;
}

void LogError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // The limit of 1023 keeps at most 1022 characters, leaving room for the newline and terminator
    // below.
    std::vsnprintf(text, sizeof(text) - 1, format, args);
    va_end(args);
    size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') {
        text[length] = '\n';
        text[length + 1] = '\0';
    }
    currentHandler(text);
}

} // namespace gfx
