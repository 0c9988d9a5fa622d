#pragma once

#include "engine/ArchiveWriter.h"
#include "engine/String.h"

#include <functional>
#include <string>
#include <vector>

class File;

namespace gfx
{
class Image;
}

// The game directory being written. Read-only assets collect in memory and become the archive
// "data\data.dat" at Finish; the few files the game writes or users edit stay loose on the disk.
// Names are the game's own: relative to the game directory, with backslashes.
class GameDirectory
{
public:
    explicit GameDirectory(const std::string& root);

    bool AddArchived(const String& name, const std::vector<char>& bytes);
    // Written by the graphics kit's own bitmap writer.
    bool AddImage(const String& name, const gfx::Image& image);
    // Archives what a writer of the graphics kit puts into the temporary file it is given.
    bool AddWritten(const String& name, const std::function<bool(const char* path)>& write);

    bool WriteLoose(const String& name, const std::string& bytes);
    // Before a loose file that users edit is written again with bytes: where the disk holds something else than
    // the bytes and than what the last build wrote (lastBuilt; null where that is not known), it is kept under the
    // name with the date and time, which the build's output says. False, said, when it cannot be kept.
    bool KeepEdited(const String& name, const std::string& bytes, const std::string* lastBuilt);
    // False when the disk has no file of that name below the root.
    bool ReadLoose(const String& name, std::string& bytes) const;
    // Whether the disk holds anything of that name below the root.
    bool HasLoose(const String& name) const;
    // A loose bitmap, for files the game reads from the disk rather than the archive.
    bool WriteLooseImage(const String& name, const gfx::Image& image);
    // A loose file written through the game's replace-file helper: write fills it, false when it failed.
    bool WriteLoose(const String& name, const std::function<bool(File* file)>& write);
    bool CreateFolder(const String& name);

    // Writes the archive; false when it or any earlier step failed.
    bool Finish();

    // Prints every file below the root with its size, and the archive's entries below it.
    static bool List(const std::string& root);

private:
    std::string HostName(const String& name) const;
    // The bytes a writer puts into a temporary file of the name's extension.
    bool WriteThrough(const String& name, const std::function<bool(const char* path)>& write, std::vector<char>& bytes);
    bool Fail(const char* what, const String& name);

    std::string root;
    ArchiveWriter archive;
    bool failed = false;
};

// The two texture qualities; each asset of a quality folder is written for both.
extern const char* const QUALITY_NAMES[2];
