/*
 * Gives text code one type that builds printf-style strings, changes case and takes slices, yet
 * still passes as a std::string.
 */
#pragma once

#include <string>

// The one text type: a std::string with a few helpers and no extra state.
class String : public std::string {
public:
    using std::string::string;
    String() = default;
    String(const std::string& text) : std::string(text) {}
    String(std::string&& text) : std::string(std::move(text)) {}
    // Explicit, so that an int does not quietly become text where a String is expected.
    explicit String(int value);

    void ToUpper();
    void ToLower();
    bool StartsWith(const String& prefix) const;
    String Left(size_t n) const;
    String Right(size_t n) const;
};

// Returning String keeps a chain of joins in this type.
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);
String operator+(const String& a, char b);

String FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FormatStringInto(String& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
