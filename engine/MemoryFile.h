#pragma once

#include "engine/File.h"

#include <string>

// A file that is only written, into memory: what a writer would put on the disk, byte for byte, taken from it
// afterwards. Reads find nothing.
class MemoryFile : public File
{
public:
    bool open(const char* name, const char* mode) override;
    bool close() override;
    bool isOpen() override;
    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    bool eof() override;
    int64_t tell() override;
    void seek(int64_t offset, int mode) override;
    int64_t size() override;
    char* gets(char* buffer, int maximum) override;
    // Whatever the length of the text, as a disk file's printf.
    int vprintf(const char* format, va_list args) override;

    // Hands over what was written and leaves the file empty.
    std::string TakeBytes();

private:
    std::string bytes;
};
