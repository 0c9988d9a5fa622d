#pragma once

#include "engine/ArchiveEntry.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "tests/engine/LogTest.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// A log test that can lay out loose files and raw archives in its directory; no archive stays loaded after it.
class FileTest : public LogTest
{
protected:
    struct RawEntry {
        std::string name; // stored as given, up to 104 bytes, without a terminator when it fills them
        uint32_t offset;
        uint32_t size;
    };

    void TearDown() override
    {
        FileSystem::Instance()->CloseDataFile();
        LogTest::TearDown();
    }

    // Writes bytes to a host path below the test directory, creating its folders.
    void WriteLoose(const std::string& hostPath, const std::string& bytes) const
    {
        std::filesystem::path path = directory / hostPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string ReadLoose(const std::string& hostPath) const { return ReadFile(directory / hostPath); }

    // An archive's bytes exactly as given: the count need not match the entries.
    static std::string RawArchive(uint32_t count, const std::vector<RawEntry>& entries, const std::string& data)
    {
        std::string bytes(ARCHIVE_HEADER_SIZE + entries.size() * ARCHIVE_ENTRY_SIZE, '\0');
        auto* raw = reinterpret_cast<unsigned char*>(bytes.data());
        WriteLittleEndian32(raw + ARCHIVE_COUNT_OFFSET, count);
        for (size_t i = 0; i < entries.size(); i++) {
            unsigned char* record = raw + ARCHIVE_HEADER_SIZE + i * ARCHIVE_ENTRY_SIZE;
            entries[i].name.copy(reinterpret_cast<char*>(record), ARCHIVE_NAME_SIZE);
            WriteLittleEndian32(record + ARCHIVE_OFFSET_OFFSET, entries[i].offset);
            WriteLittleEndian32(record + ARCHIVE_SIZE_OFFSET, entries[i].size);
        }
        return bytes + data;
    }

    // Entries whose data follow the directory in the order given.
    static std::string PackedArchive(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::vector<RawEntry> entries;
        std::string data;
        uint32_t offset = ARCHIVE_HEADER_SIZE + static_cast<uint32_t>(files.size()) * ARCHIVE_ENTRY_SIZE;
        for (const auto& [name, bytes] : files) {
            entries.push_back({name, offset + static_cast<uint32_t>(data.size()), static_cast<uint32_t>(bytes.size())});
            data += bytes;
        }
        return RawArchive(static_cast<uint32_t>(files.size()), entries, data);
    }

    // Every proper prefix of a valid input.
    static std::vector<std::string> Prefixes(const std::string& valid)
    {
        std::vector<std::string> inputs;
        for (size_t length = 0; length < valid.size(); length++)
            inputs.push_back(valid.substr(0, length));
        return inputs;
    }

    // Random inputs of up to maxLength bytes, a quarter of them blanks so that words and lines form.
    static std::vector<std::string> RandomInputs(unsigned seed, int count, size_t maxLength)
    {
        std::vector<std::string> inputs;
        std::mt19937 random(seed);
        for (int i = 0; i < count; i++) {
            std::string noise(random() % maxLength, '\0');
            for (char& c : noise)
                c = static_cast<char>(random() % 4 == 0 ? ' ' : random());
            inputs.push_back(noise);
        }
        return inputs;
    }

    // Prefixes of the valid input, then random inputs.
    static std::vector<std::string> DamagedInputs(const std::string& valid, unsigned seed, int randomCount,
                                                  size_t maxLength)
    {
        std::vector<std::string> inputs = Prefixes(valid);
        for (std::string& input : RandomInputs(seed, randomCount, maxLength))
            inputs.push_back(std::move(input));
        return inputs;
    }

    // Reads a whole file through the file system; "<missing>" when it cannot be opened.
    static std::string ReadThrough(const char* name, const char* mode = "rb")
    {
        File* file = FileSystem::Instance()->Open(name, mode);
        if (!file)
            return "<missing>";
        std::string bytes;
        char buffer[256];
        int got;
        while ((got = file->read(buffer, sizeof(buffer))) > 0)
            bytes.append(buffer, got);
        FileSystem::Instance()->Close(file);
        return bytes;
    }
};
