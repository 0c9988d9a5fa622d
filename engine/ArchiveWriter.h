#pragma once

#include "engine/String.h"

#include <vector>

// Builds a data archive. Names are stored the way the game asks for them: lower case with backslashes.
class ArchiveWriter
{
public:
    // False, with an error line, for an empty name, a name over 103 characters or one already added.
    bool Add(const String& name, const std::vector<char>& data);
    // Adds the bytes of a loose file under the given archive name.
    bool AddFile(const String& name, const String& fileName);
    // Adds every file below a folder, named by its path relative to the folder; stops at the first failure.
    bool AddFolder(const String& folder);
    // Writes the archive through a temporary file, so a failed write leaves an existing archive as it was.
    bool Write(const String& fileName);

    // The last failure, as it was logged.
    const String& GetError() const { return error; }

    static String ArchiveName(const String& name);

private:
    struct Entry {
        String name;
        std::vector<char> data;
    };

    // By entry, the entry whose bytes it shares: the first with the same contents, else itself.
    std::vector<size_t> StoredEntries() const;
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<Entry> entries;
    String error;
};
