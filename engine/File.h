#pragma once

#include <cstdarg>
#include <cstdint>

// One open file, read from the data archive or from the disk; callers do not learn which.
// The two kinds differ in two ways only: gets of an archived file strips the line end, and printf and
// write reach loose files only (files opened for writing are always loose).
class File
{
public:
    virtual ~File() = default;

    virtual bool open(const char* name, const char* mode) = 0;
    virtual bool close() = 0;
    virtual bool isOpen() = 0;
    virtual int read(void* buffer, int count) = 0;
    virtual int write(const void* buffer, int count) = 0;
    virtual bool eof() = 0;
    // Positions and lengths are 64-bit: a loose file may hold more than an int counts.
    virtual int64_t tell() = 0;
    // mode 0 from the start, 1 from the current position, 2 from the end
    virtual void seek(int64_t offset, int mode) = 0;
    virtual int64_t size() = 0;
    virtual char* gets(char* buffer, int maximum) = 0;
    virtual int vprintf(const char* format, va_list args) = 0;

    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
