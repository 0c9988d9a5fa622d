#pragma once

#include "engine/File.h"

#include <cstdint>
#include <cstdio>

// A read-only window onto one archive entry. Every access first puts the shared archive stream at its own
// place unless it already stands there, so any number of entries can be open and read alternately.
class DataFile : public File
{
public:
    DataFile(FILE* archive, uint32_t offset, uint32_t size);

    bool open(const char* name, const char* mode) override;
    bool close() override;
    bool isOpen() override;
    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    bool eof() override;
    int64_t tell() override;
    void seek(int64_t offset, int mode) override;
    int64_t size() override;
    // Reads one line, never past the entry's end, and strips the line end.
    char* gets(char* buffer, int maximum) override;
    int vprintf(const char* format, va_list args) override;

private:
    uint32_t Remaining() const;
    void PositionStream();

    FILE* archive;
    uint32_t entryOffset;
    uint32_t entrySize;
    uint32_t position = 0;
};
