/*
 * Checks the data builder's output through the game's own readers. One test lists the archive's
 * directory and reads each entry back through the file layer, which the fixture has opened on the
 * same archive, so both must agree. The other runs the builder into a folder below the scratch
 * directory, loads the configuration it finds there, then runs the same command over an edited
 * one.
 */
#include "GameDirectoryTest.h"

#include "engine/SettingsManager.h"
#include "engine/Tokenizer.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>

using ArchiveContentTest = GameDirectoryTest;

TEST_F(ArchiveContentTest, EveryArchivedFileOpensWhole)
{
    std::vector<ArchiveEntry> entries = ArchiveEntries();
    // An archive that cannot be opened gives an empty list, and the loop below would then pass
    // without checking a file.
    ASSERT_GT(entries.size(), 200u);
    for (const ArchiveEntry& entry : entries) {
        std::string name = entry.name;
        for (char c : name)
            EXPECT_FALSE(isupper(static_cast<unsigned char>(c)) || c == '/') << name;
        EXPECT_EQ(name.rfind("game\\", 0), 0u) << name;
        // ReadGameFile returns no bytes when the open fails and only those read when the read
        // falls short, so either shows as a wrong size.
        EXPECT_EQ(ReadGameFile(entry.name).size(), entry.size) << name;
    }
    EXPECT_EQ(NewErrors(), 0);
}

// The configuration the builder writes, in a game directory of its own: the build's may hold the player's edits
// and the files the game wrote there. A second run leaves an edited configuration as it is.
TEST_F(ArchiveContentTest, ConfigurationStaysLooseAndStartsTheMenu)
{
    EXPECT_EQ(FileSystem::Instance()->FindEntry("data\\config.txt"), nullptr);
    const std::filesystem::path fresh = scratch / "fresh";
    const std::string build = std::string(DATABUILDER) + " " + fresh.string() + " >/dev/null";
    ASSERT_EQ(std::system(build.c_str()), 0);
    const std::filesystem::path config = fresh / "data" / "config.txt";
    ASSERT_TRUE(SettingsManager::Instance()->LoadSettings(config.c_str()));
    Tokenizer project = SettingsManager::Instance()->GetTokens("Project", nullptr);
    project.Skip(1);
    EXPECT_EQ(project.NextString(), "WW2Menu");
    Tokenizer path = SettingsManager::Instance()->GetTokens("ProjectPath", nullptr);
    path.Skip(1);
    EXPECT_EQ(path.NextString(), "game\\");
    EXPECT_EQ(SettingsManager::Instance()->GetInt("level", nullptr), 1);
    EXPECT_FALSE(SettingsManager::Instance()->GetBool("fastLoading", nullptr));
    SettingsManager::Instance()->Clear();
    EXPECT_EQ(NewWarnings(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(fresh / "Savegames"));
    EXPECT_FALSE(std::filesystem::exists(fresh / "options.txt"));

    // Project and level differ from the built values checked above, so a rewritten file cannot
    // compare equal.
    const std::string edited = "Project WW2\r\nProjectPath game\\\r\nlevel 7\r\n";
    std::ofstream(config, std::ios::binary) << edited;
    ASSERT_EQ(std::system(build.c_str()), 0);
    EXPECT_EQ(ReadFile(config), edited);
}
