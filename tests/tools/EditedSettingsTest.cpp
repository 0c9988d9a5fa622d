#include "tests/BuildPaths.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{

// The files of the folder besides its settings.txt.
std::vector<std::filesystem::path> Besides(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "settings.txt")
            files.push_back(entry.path());
    }
    return files;
}

// A game directory the data builder wrote once.
class EditedSettingsTest : public testing::Test
{
protected:
    void BuildOnce()
    {
        ASSERT_FALSE(temporary.Path().empty());
        ASSERT_EQ(system((build + " >/dev/null 2>&1").c_str()), 0);
    }

    TempDirectory temporary{"dunmarrow-builder"};
    const std::filesystem::path root = temporary.Path() / "game";
    const std::string build = std::string(DATABUILDER) + " '" + root.string() + "'";
    const std::filesystem::path level5 = root / "game/settings/level05";
};

} // namespace

// A level's settings that the editor saved after the build are kept under their date when the next build writes
// the built ones again, and its output says where; a file nobody changed is written again without a copy. The
// build's own copy, which the tests read, is what it wrote.
TEST_F(EditedSettingsTest, ABuildKeepsADesignersSavedLevelUnderItsDateAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(BuildOnce());
    const std::string built = ReadFile(level5 / "settings.txt");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(ReadFile(root / "data/built/level05/settings.txt"), built);

    const std::string saved = built + "# ------------------------------------------------ a designer's save\n";
    std::ofstream(level5 / "settings.txt", std::ios::binary | std::ios::trunc) << saved;
    const std::filesystem::path output = temporary.Path() / "output.txt";
    ASSERT_EQ(system((build + " >'" + output.string() + "' 2>/dev/null").c_str()), 0);

    EXPECT_EQ(ReadFile(level5 / "settings.txt"), built) << "the build writes the built level";
    std::vector<std::filesystem::path> kept = Besides(level5);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                 std::regex("settings \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.txt")))
        << kept[0];
    EXPECT_EQ(ReadFile(kept[0]), saved);
    const std::string said = "databuilder: <game/settings/level05/settings.txt> was changed since the last build: "
                             "the change is kept as <game/settings/level05/" +
                             kept[0].filename().string() + ">";
    EXPECT_NE(ReadFile(output).find(said), std::string::npos) << ReadFile(output);
    EXPECT_TRUE(Besides(root / "game/settings/level04").empty()) << "an unchanged level is written without a copy";
}

// A designer's saved level whose change cannot be kept (the copy aside cannot be created): the build fails and writes
// no level at all, neither that one nor the others nor the build's own copies, as the archive stays the old one.
TEST_F(EditedSettingsTest, ABuildThatCannotKeepADesignersLevelWritesNoLevel)
{
    ASSERT_NO_FATAL_FAILURE(BuildOnce());
    const std::string saved =
        ReadFile(level5 / "settings.txt") + "# ------------------------------------------------ a designer's save\n";
    std::ofstream(level5 / "settings.txt", std::ios::binary | std::ios::trunc) << saved;
    // Every other level and the archive as the first build left them, but a day older.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<std::filesystem::path> others = {root / "data/data.dat"};
    for (int level = 1; level <= 10; level++) {
        char name[64];
        snprintf(name, sizeof(name), "level%02d/settings.txt", level);
        others.push_back(root / "data/built" / name);
        if (level != 5)
            others.push_back(root / "game/settings" / name);
    }
    for (const std::filesystem::path& file : others)
        std::filesystem::last_write_time(file, past);

    const std::string faulty = std::string("LD_PRELOAD='") + FAULT_SHIM +
                               "' DUNMARROW_FAULTS='open:level05/settings :EIO' " +
                               "ASAN_OPTIONS=verify_asan_link_order=0 ";
    const std::filesystem::path errors = temporary.Path() / "errors.txt";
    EXPECT_NE(system((faulty + build + " >/dev/null 2>'" + errors.string() + "'").c_str()), 0);

    EXPECT_NE(ReadFile(errors).find("databuilder: <game/settings/level05/settings.txt> was changed since the last "
                                    "build and cannot be kept (Input/output error): not written"),
              std::string::npos)
        << ReadFile(errors);
    EXPECT_EQ(ReadFile(level5 / "settings.txt"), saved);
    EXPECT_TRUE(Besides(level5).empty());
    for (const std::filesystem::path& file : others)
        EXPECT_EQ(std::filesystem::last_write_time(file), past) << file << " was written again";
}
