#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

// A file of a gigabyte that costs no disk: its first bytes as given, the rest a hole that reads as zeros.
// A reader that reads it whole before checking its header raises the process's peak memory by as much.
inline void WriteHugeFile(const std::filesystem::path& path, const std::string& start)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << start;
    std::filesystem::resize_file(path, size_t(1) << 30);
}

// The most memory the process has held so far, in bytes.
inline size_t PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return size_t(usage.ru_maxrss) * 1024;
}

// Peak memory below which a reader of a huge file has certainly not taken it whole.
constexpr size_t HugeFileReadAllowance = size_t(64) << 20;
