/*
 * Turns printf's variable arguments into the va_list that the virtual vprintf takes.
 */
#include "engine/File.h"

int File::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vprintf(format, args);
    va_end(args);
    return result;
}
