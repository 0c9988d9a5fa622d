/*
 * Gives a fuzz target a folder of its own and writes each input there as a file; a repeated name
 * overwrites the previous input.
 */
#include "FuzzFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{

std::filesystem::path folder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

std::string FuzzFolder()
{
    if (folder.empty()) {
        // A file written per run is far cheaper in memory than on a disk.
        std::filesystem::path parent = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
        // mkdtemp replaces the X's in this string itself, so pattern holds the real name
        // afterwards.
        std::string pattern = (parent / "dunmarrow-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            perror("mkdtemp");
            abort();
        }
        folder = pattern;
        // Exit handlers run in reverse order, so RemoveFolder runs before the earlier constructed
        // folder is destroyed.
        atexit(RemoveFolder);
    }
    return folder.string() + "/";
}

std::string WriteFuzzInput(const char* name, const uint8_t* data, size_t size)
{
    std::string path = FuzzFolder() + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        perror(path.c_str());
        abort();
    }
    return path;
}
