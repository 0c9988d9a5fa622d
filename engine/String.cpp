/*
 * Extends std::string with case conversion, prefix and slice helpers, joining and printf-style
 * formatting. Both format functions go through FormatInto, which builds the text in a fixed stack
 * buffer and then copies it out.
 */
#include "engine/String.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t FORMAT_BUFFER_SIZE = 16384;

// Longer results are cut at the buffer size, never overrun.
void FormatInto(String& out, const char* format, va_list args)
{
    char buffer[FORMAT_BUFFER_SIZE];
    int length = vsnprintf(buffer, sizeof(buffer), format, args);
    // A negative length means the formatting failed; the result is then empty.
    if (length < 0) {
        out.clear();
        return;
    }
    // vsnprintf returns the length the full text would need, so 20000 is limited to 16383, the
    // buffer without its terminator.
    out.assign(buffer, std::min(static_cast<size_t>(length), sizeof(buffer) - 1));
}

} // namespace

String::String(int value) : std::string(std::to_string(value)) {}

void String::ToUpper()
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : *this)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
}

void String::ToLower()
{
    for (char& c : *this)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
}

bool String::StartsWith(const String& prefix) const
{
    // An empty prefix matches, since no characters are compared. A prefix longer than the string
    // fails at the string's terminator.
    return strncmp(c_str(), prefix.c_str(), prefix.size()) == 0;
}

String String::Left(size_t n) const
{
    return String(substr(0, n));
}

String String::Right(size_t n) const
{
    // The check keeps size() - n from wrapping below zero. For "hello" and n = 2 the tail starts
    // at 3 and gives "lo".
    return n >= size() ? *this : String(substr(size() - n));
}

String operator+(const String& a, const String& b)
{
    String result(a);
    result.append(b);
    return result;
}

String operator+(const String& a, const char* b)
{
    String result(a);
    result.append(b);
    return result;
}

String operator+(const char* a, const String& b)
{
    String result(a);
    result.append(b);
    return result;
}

String operator+(const String& a, char b)
{
    String result(a);
    result.push_back(b);
    return result;
}

String FormatString(const char* format, ...)
{
    String result;
    va_list args;
    va_start(args, format);
    FormatInto(result, format, args);
    va_end(args);
    return result;
}

void FormatStringInto(String& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is complete in the buffer before out is assigned, so out's own characters may be
    // among the arguments.
    FormatInto(out, format, args);
    va_end(args);
}
