/*
 * Turns the physics kit's callbacks into log entries and decides which of them end the process.
 * Assert and Error return at once for a disabled file and line; otherwise the formatted text goes
 * out first, because _exit then ends the process without running destructors or atexit handlers.
 * Report looks at no disabled entry and returns to its caller. Disable and IsDisabled both shorten
 * the file with StripPath, so an entry made with a full path matches the bare name.
 */
#include "physics/HavokError.h"

#include "engine/Debug.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{

constexpr int FATAL_EXIT_STATUS = 3;
constexpr size_t TEXT_SIZE = 1000;

String FormatReport(const char* prefix, const char* kind, const char* message, const char* file, int line)
{
    char text[TEXT_SIZE];
    // Text beyond 999 characters is cut off, the closing line break included.
    snprintf(text, sizeof(text), "%s: %s: %s (in %s %d)\n", prefix, kind ? kind : "", message ? message : "",
             file ? file : "", line);
    return String(text);
}

char LowerLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (LowerLetter(*a) != LowerLetter(*b))
            return false;
    }
    // One name has ended here; they match only if both have, so "Body.c" differs from "Body.cpp".
    return *a == *b;
}

} // namespace

void HavokError::Assert(const char* kind, const char* message, const char* file, int line)
{
    if (IsDisabled(file, line))
        return;
    DebugMessageBox("%s", FormatReport("HavokAssert", kind, message, file, line).c_str());
    _exit(FATAL_EXIT_STATUS);
}

void HavokError::Error(const char* kind, const char* message, const char* file, int line)
{
    if (IsDisabled(file, line))
        return;
    Debug::Instance()->Error(FormatReport("Havok", kind, message, file, line).c_str());
    _exit(FATAL_EXIT_STATUS);
}

void HavokError::Report(const char* kind, const char* message, const char* file, int line)
{
    Debug::Instance()->Warning(FormatReport("Havok", kind, message, file, line).c_str());
}

void HavokError::Disable(const char* file, int line)
{
    disabled.push_back(DisabledEntry{String(StripPath(file)), line});
}

bool HavokError::IsDisabled(const char* file, int line) const
{
    const char* name = StripPath(file);
    for (const DisabledEntry& entry : disabled) {
        if (entry.line == line && SameName(entry.file.c_str(), name))
            return true;
    }
    return false;
}

const char* HavokError::StripPath(const char* file)
{
    if (!file)
        return "";
    if (const char* slash = strrchr(file, '/'))
        file = slash + 1;
    if (const char* backslash = strrchr(file, '\\'))
        file = backslash + 1;
    return file;
}
