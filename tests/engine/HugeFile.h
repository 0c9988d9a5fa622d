#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// A file of the given length, a gigabyte unless told, that costs no disk: its first bytes as given, the rest a
// hole that reads as zeros. A reader that reads it whole before checking its header raises the process's peak
// memory by as much.
inline void WriteHugeFile(const std::filesystem::path& path, const std::string& start, uintmax_t length = 1u << 30)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << start;
    std::filesystem::resize_file(path, length);
}

// Lengths that an int or 32 bits do not hold: 2 GiB, 4 GiB, and 4 GiB and 4 KiB (4 KiB modulo 32 bits).
constexpr uintmax_t TwoGiB = uintmax_t(1) << 31;
constexpr uintmax_t FourGiB = uintmax_t(1) << 32;
constexpr uintmax_t FourGiBAnd4KiB = FourGiB + 4096;

// The most memory the process has held so far, in bytes.
inline size_t PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return size_t(usage.ru_maxrss) * 1024;
}

// Peak memory below which a reader of a huge file has certainly not taken it whole.
constexpr size_t HugeFileReadAllowance = size_t(64) << 20;
