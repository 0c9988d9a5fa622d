#pragma once

#include "engine/File.h"

#include <cstdio>
#include <functional>

// A loose file on the disk. Names are the game's backslash paths; opening a directory for reading fails.
class StdFile : public File
{
public:
    StdFile() = default;
    ~StdFile() override;
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;

    bool open(const char* name, const char* mode) override;
    // False also when an earlier write failed (a full disk shows there first).
    bool close() override;
    bool isOpen() override;
    int read(void* buffer, int count) override;
    int write(const void* buffer, int count) override;
    bool eof() override;
    int64_t tell() override;
    void seek(int64_t offset, int mode) override;
    int64_t size() override;
    // In a text mode a line ending in CR LF is delivered ending in LF, as on the system the data came from.
    char* gets(char* buffer, int maximum) override;
    int vprintf(const char* format, va_list args) override;

    // Takes over a stream opened for binary writing elsewhere (a temporary file made exclusively).
    void Adopt(FILE* opened);

    // Writes what is buffered and flushes the file to the disk; false when that, or any earlier write, failed.
    bool Sync();

    // A seam for kill tests: called after each write and printf, once its bytes are flushed to the file.
    void SetWriteHook(std::function<void()> hook) { writeHook = std::move(hook); }

private:
    void AfterWrite();

    FILE* stream = nullptr;
    std::function<void()> writeHook;
    bool textMode = false;
};
