#include "GameDirectoryTest.h"

#include "engine/SettingsManager.h"
#include "engine/Tokenizer.h"

#include <cctype>

using ArchiveContentTest = GameDirectoryTest;

TEST_F(ArchiveContentTest, EveryArchivedFileOpensWhole)
{
    std::vector<ArchiveEntry> entries = ArchiveEntries();
    ASSERT_GT(entries.size(), 200u);
    for (const ArchiveEntry& entry : entries) {
        std::string name = entry.name;
        for (char c : name)
            EXPECT_FALSE(isupper(static_cast<unsigned char>(c)) || c == '/') << name;
        EXPECT_EQ(name.rfind("game\\", 0), 0u) << name;
        EXPECT_EQ(ReadGameFile(entry.name).size(), entry.size) << name;
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(ArchiveContentTest, ConfigurationStaysLooseAndStartsTheMenu)
{
    EXPECT_EQ(FileSystem::Instance()->FindEntry("data\\config.txt"), nullptr);
    ASSERT_TRUE(SettingsManager::Instance()->LoadSettings("data\\config.txt"));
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

    EXPECT_TRUE(std::filesystem::is_directory("Savegames"));
    EXPECT_FALSE(std::filesystem::exists("options.txt"));
}
