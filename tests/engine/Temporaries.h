#pragma once

#include "platform/os/TemporaryFile.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

// The temporary files of a replace of file that are left beside it.
inline std::vector<std::string> TemporariesOf(const std::filesystem::path& file)
{
    std::vector<std::string> left;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
        if (IsTemporaryName(entry.path().filename().string(), file.filename().string()))
            left.push_back(entry.path().filename().string());
    return left;
}

// A file name that fits the file system, ending in extension, beside which no temporary file fits: a replace
// of it fails as it fails when no temporary file can be made.
inline std::string NameWithoutRoomForATemporary(const std::string& extension)
{
    return std::string(250 - extension.size(), 'n') + extension;
}

// While it lives, a write that would make any file of this process longer than bytes fails with EFBIG, as a
// write fails on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        disposition = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit limited{bytes, unlimited.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &unlimited);
        signal(SIGXFSZ, disposition);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit unlimited = {};
    void (*disposition)(int) = nullptr;
};
