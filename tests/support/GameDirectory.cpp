#include "tests/support/GameDirectory.h"

#include "engine/ArchiveWriter.h"
#include "engine/FileUtil.h"
#include "engine/WW2Parameters.h"
#include "tests/BuildPaths.h"

#include <fstream>
#include <sstream>

GameDirectory::GameDirectory(const std::string& project, bool withArchive)
{
    const std::filesystem::path& path = Path();
    std::filesystem::create_directories(path / "data");
    if (withArchive) {
        // An archive without entries is refused as a missing one is: one entry makes it a start's archive.
        ArchiveWriter writer;
        EXPECT_TRUE(writer.Add("readme.txt", {'x'}));
        EXPECT_TRUE(writer.Write((path / "data" / "data.dat").string()));
    }
    WriteConfiguration(project, 1);
}

namespace
{

// The archive is only ever read, and its writer replaces it by renaming a new file over it: a link to the
// build's archive serves a test as well as a copy, without writing its 80 MB to the disk for every test.
void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    if (error)
        std::filesystem::copy_file(from, to);
}

} // namespace

GameDirectory::GameDirectory(const std::string& project, DemoCopy demo)
{
    // Only what the build wrote: a run of the demo leaves options, savegames and a log beside it, and the
    // editor's Save level settings and their dated copies. The levels come from the build's own copy of them;
    // the rest of the data folder is copied: the configuration is rewritten in place below.
    const std::filesystem::path demoDirectory(DEMO_GAME_DIRECTORY);
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(demoDirectory / "game")) {
        if (entry.path().filename() != "settings")
            std::filesystem::copy(entry.path(), Path() / "game" / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
    }
    for (const std::filesystem::directory_entry& level :
         std::filesystem::directory_iterator(demoDirectory / "data" / "built")) {
        std::filesystem::create_directories(Path() / "game" / "settings" / level.path().filename());
        std::filesystem::copy_file(level.path() / "settings.txt",
                                   Path() / "game" / "settings" / level.path().filename() / "settings.txt");
    }
    std::filesystem::create_directories(Path() / "data");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(demoDirectory / "data")) {
        std::filesystem::path target = Path() / "data" / entry.path().filename();
        if (entry.path().filename() == "data.dat")
            LinkOrCopy(entry.path(), target);
        else
            std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(Path() / "Savegames");
    WriteConfiguration(project, demo.level);
    if (demo.size == RenderSize::Small) {
        // The options as they are by default, but for the first size of the table.
        WW2Parameters options;
        options.videoMode = 0;
        EXPECT_TRUE(options.Save((Path() / "options.txt").c_str()));
    }
}

void GameDirectory::WriteConfiguration(const std::string& project, int level)
{
    std::ofstream(Path() / "data" / "config.txt")
        << "Project " << project << "\r\nProjectPath game\\\r\nlevel " << level << "\r\nfastLoading 0\r\n";
}

std::string GameDirectory::ReadFile(const std::string& name) const
{
    std::string bytes;
    FileUtil::ReadWholeFile((Path() / name).c_str(), bytes, std::string().max_size());
    return bytes;
}

std::vector<std::string> GameDirectory::LogLines() const
{
    std::vector<std::string> lines;
    std::istringstream log(ReadFile("log.txt"));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

testing::AssertionResult ContainsInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < wanted.size() && line == wanted[next])
            ++next;
    if (next == wanted.size())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "line <" << wanted[next] << "> (number " << next
                                       << " of the wanted ones) is missing or out of order";
}
