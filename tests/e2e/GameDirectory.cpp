#include "tests/e2e/GameDirectory.h"

#include "engine/ArchiveWriter.h"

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
    std::ofstream(path / "data" / "config.txt")
        << "Project " << project << "\r\nProjectPath game\\\r\nlevel 1\r\nfastLoading 0\r\n";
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
