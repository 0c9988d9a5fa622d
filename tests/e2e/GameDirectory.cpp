/*
 * Fills a temporary game directory for a test and reads the program's log back out of it. Both
 * constructors put the data folder in place first and write the configuration last, because that
 * write needs the folder and has to replace whatever configuration a copy brought along. The log
 * is split into lines, which the order check then walks once.
 */
#include "tests/e2e/GameDirectory.h"

#include "engine/ArchiveWriter.h"
#include "engine/WW2Parameters.h"
#include "tests/BuildPaths.h"

#include <fstream>
#include <sstream>

GameDirectory::GameDirectory(const std::string& project, bool withArchive)
{
    const std::filesystem::path& path = Path();
    std::filesystem::create_directories(path / "data");
    if (withArchive) {
        ArchiveWriter writer;
        EXPECT_TRUE(writer.Write((path / "data" / "data.dat").string()));
    }
    WriteConfiguration(project, 1);
}

GameDirectory::GameDirectory(const std::string& project, DemoCopy demo)
{
    // Only what the build wrote: a run of the demo leaves options, savegames and a log beside it.
    const std::filesystem::path demoDirectory(DEMO_GAME_DIRECTORY);
    // Without an overwrite option the copy throws on a file that already exists, so it runs before
    // anything else is written here.
    for (const char* folder : {"data", "game"})
        std::filesystem::copy(demoDirectory / folder, Path() / folder, std::filesystem::copy_options::recursive);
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
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a program can read it.
    std::ofstream(Path() / "data" / "config.txt")
        << "Project " << project << "\r\nProjectPath game\\\r\nlevel " << level << "\r\nfastLoading 0\r\n";
}

std::vector<std::string> GameDirectory::LogLines() const
{
    std::vector<std::string> lines;
    std::istringstream log(ReadFile("log.txt"));
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// One pass with one index: for wanted {a, b} and lines {b, a}, b is passed over, a moves the index
// to 1, and the check fails naming b as number 1. A line satisfies at most one wanted entry, so
// duplicates need as many lines; an empty wanted list succeeds.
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
